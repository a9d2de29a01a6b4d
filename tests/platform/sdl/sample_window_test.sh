#!/bin/bash
# Runs the platform's sample program on the SDL screen in a real X window on
# a private Xvfb display and drives it with X events from xdotool, as a
# person would: a click in its list window, a key, a menu chosen with two
# clicks, text typed into the dialog's edit field, Enter in the dialog and
# the host window's close button.
# The screenshot must show the desktop the headless screen composes, scaled
# twice; the program's dumps (through VELNA_SCRIPT) must show the effects.
#
#   sample_window_test.sh PLATFORM_SAMPLE X_CLOSE_WINDOW OUTPUT_DIR
set -euo pipefail

sample=$1
closer=$2
out=$3
mkdir -p "$out"
rm -f "$out"/*.json "$out"/*.png "$out"/*.rgb "$out"/display "$out"/*.txt "$out"/script

show_context() { for f in "$out"/stderr.txt "$out"/*.json; do [ -f "$f" ] && { echo "--- $f:"; cat "$f"; }; done; }
source "$(dirname "$0")/xvfb_lib.sh"

export VELNA_SCREEN_SIZE=600x480

# The desktop as the headless screen composes it at start.
echo "snap $out/headless.png" >"$out/script"
VELNA_SCREEN=headless VELNA_SCRIPT="$out/script" "$sample" 2>"$out/headless_stderr.txt" ||
  [ $? = 5 ] || fail "the headless run failed"
[ -f "$out/headless.png" ] || fail "the headless run wrote no snap"

start_xvfb

# The xdotool steps below fit easily into the first wait; the dialog is then
# dumped and snapped open, and dumped again once Enter has closed it. The
# last wait is cut short by closing the host window.
cat >"$out/script" <<SCRIPT
wait 6000
dump $out/dialog.json
snap $out/dialog_desktop.png
wait 2500
dump $out/closed.json
wait 20000
dump $out/never.json
SCRIPT
VELNA_SCREEN=sdl VELNA_SCRIPT="$out/script" "$sample" >"$out/stdout.txt" 2>"$out/stderr.txt" &
program_pid=$!

# 600x480 at scale 2, the largest that fits 1200x960.
find_window --class platform_sample 1200 960
xdotool windowfocus --sync "$wid"

# The screenshot, sampled back to one pixel in two, comes to be the
# headless desktop pixel for pixel. The active list window's caption is navy
# at twice its desktop place, desktop (520, 50). What UpdateWindow paints is
# presented at once, so the first pictures may show windows still being
# painted: the check is made again until the start has settled.
differing="no picture"
shows_headless_desktop() {
  snap shown.png && [ "$(pixel 1040 100)" = "#000080" ] || return 1
  convert "$shot" -crop "1200x960+$wx+$wy" +repage -sample 50% "png:$out/shown_halved.png"
  differing=$(compare -metric AE "$out/shown_halved.png" "$out/headless.png" null: 2>&1 || true)
  [ "$differing" = 0 ]
}
for _ in $(seq 20); do
  shows_headless_desktop && break
  kill -0 "$program_pid" 2>/dev/null || fail "the program ended before its first picture"
  sleep 0.05
done
[ "$differing" = 0 ] || fail "$differing pixels differ from the headless desktop"

# Desktop (490, 123) is "Item 3" of the list window; Down moves to item 4.
xdotool mousemove --window "$wid" 980 246 click 1
xdotool key Down
# File at desktop (60, 64), then its item Dialog... at (95, 103).
xdotool mousemove --window "$wid" 120 128 click 1
sleep 0.3
xdotool mousemove --window "$wid" 190 206 click 1
sleep 0.5
# The dialog opens with the focus in its Name field.
xdotool type 'abc'
xdotool type --delay 300 '日'
xdotool type --delay 300 '本'

wait_until "the desktop's own picture" test -s "$out/dialog_desktop.png"
# After many partial presents the window still shows the desktop surface
# exactly (a blinking caret may have changed since the snap).
snap dialog.png
convert "$shot" -crop "1200x960+$wx+$wy" +repage -sample 50% "png:$out/dialog_halved.png"
differing=$(compare -metric AE "$out/dialog_halved.png" "$out/dialog_desktop.png" null: 2>&1 || true)
[ "$differing" -le 32 ] 2>/dev/null || fail "$differing pixels differ from the program's own snap"
xdotool key Return
wait_until "the second dump" test -s "$out/closed.json"
# The window manager's close button: the main window closes, and with it the
# program, long before its script would end.
"$closer" "$wid"
expect_exit 5
[ ! -e "$out/never.json" ] || fail "the program ran to the end of its script"

has() { grep -qF -- "$2" "$out/$1" || fail "$1 has no $2"; }
lacks() { ! grep -qF -- "$2" "$out/$1" || fail "$1 still has $2"; }
has dialog.json '{"title": "All kinds"'
has dialog.json '"class": "EDIT", "id": 101, '
grep -F '"class": "EDIT", "id": 101, ' "$out/dialog.json" | grep -qF '"text": "abc日本"' ||
  fail "the Name field is not \"abc日本\": $(grep -F '"id": 101' "$out/dialog.json")"
grep -F '"class": "LISTBOX", "id": 1, ' "$out/dialog.json" | grep -qF '"selected": [4]' ||
  fail "the list's selection is not item 4"
has dialog.json '"s": "Line 4 *"'
lacks closed.json '"title": "All kinds"'
has closed.json '{"title": "Sample"'
echo "sample_window_test: passed on $DISPLAY"
