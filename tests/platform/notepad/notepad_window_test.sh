#!/bin/bash
# Runs the built-in editor on the SDL screen in a real X window on a private
# Xvfb display and drives it with real keys from xdotool: Japanese text,
# Enter, a selection cut and pasted twice, Backspace, then the host's close
# button, whose question is answered with Enter (はい). The file must then
# hold exactly the Shift-JIS CR LF bytes typed after the old text.
#
#   notepad_window_test.sh NOTEPAD_HOST X_CLOSE_WINDOW OUTPUT_DIR
set -euo pipefail

host=$1
closer=$2
out=$3
mkdir -p "$out"
rm -f "$out"/*.txt "$out"/display "$out"/*.png "$out"/*.rgb

show_context() { [ -f "$out/stderr.txt" ] && { echo "--- stderr:"; cat "$out/stderr.txt"; }; }
source "$(dirname "$(readlink -f "$0")")/../sdl/xvfb_lib.sh"
start_xvfb

printf 'line one\r\n' >"$out/doc.txt"
NOTEPAD_FILE="$out/doc.txt" VELNA_SCREEN=sdl VELNA_SCREEN_SIZE=1024x768 \
  "$host" 2>"$out/stderr.txt" &
program_pid=$!

# The largest window that fits the display, keeping the desktop's aspect.
find_window --name "notepad - doc.txt" 1200 900
xdotool windowfocus --sync "$wid"
# A loaded machine may take a while to deliver the focus to the program.
sleep 1
# Characters missing from the keyboard map are typed by remapping a key for
# a moment: each waits for the one before (--delay).
xdotool type --delay 300 '日本'
xdotool key Return
xdotool type --delay 100 'abc'
xdotool key shift+Home ctrl+x ctrl+v ctrl+v BackSpace
sleep 0.3
# The host's close button asks the editor to close; Enter is はい.
"$closer" "$wid"
sleep 0.5
xdotool key Return
expect_exit 0

expected=$(printf 'line one\r\n\x93\xfa\x96\x7b\r\nabcab' | od -An -tx1)
got=$(od -An -tx1 "$out/doc.txt")
[ "$got" = "$expected" ] || fail "the file holds$got, not$expected"
[ ! -s "$out/stderr.txt" ] || fail "the program wrote on stderr: $(cat -A "$out/stderr.txt")"
echo "ok"
