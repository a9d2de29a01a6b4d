#!/bin/bash
# The copied text outlives the program on a bare X server (no clipboard
# manager): the program copies a message on the SDL screen and ends; another
# program then reads the text from the clipboard, and when it takes the
# clipboard over, the keeper that served it ends.
#
#   sdl_clipboard_test.sh VELNA_BINARY X_CLIPBOARD OUTPUT_DIR
set -euo pipefail

binary=$1
x_clipboard=$2
out=$3
rm -rf "$out"
mkdir -p "$out"

show_context() { for f in "$out"/stderr.txt "$out"/clipboard.txt; do [ -f "$f" ] && { echo "--- $f:"; cat "$f"; }; done; }
source "$(dirname "$0")/../platform/sdl/xvfb_lib.sh"

keeper=""
stop_keeper() {
  [ -n "$keeper" ] && kill "$keeper" 2>/dev/null || true
  cleanup
}
trap stop_keeper EXIT

make_program_dir "$binary"
cat >"$out/script" <<SCRIPT
menu ログファイル/ログの選択
type QN0101.LOG
key Enter
select List 0
menu 編集/コピー
SCRIPT
start_xvfb
VELNA_SCREEN=sdl VELNA_SCRIPT="$out/script" "$program/velna" >"$out/stdout.txt" 2>"$out/stderr.txt" ||
  fail "the program ended with status $?"

# The keeper: the program started again (as "velna") with its variable, on
# this display.
for pid in $(ps -eo pid=,args= | awk '$2 == "velna" && NF == 2 {print $1}'); do
  vars=$({ tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null) || continue
  grep -qx "VELNA_CLIPBOARD_KEEPER=1" <<<"$vars" && grep -qx "DISPLAY=$DISPLAY" <<<"$vars" &&
    keeper=$pid
done
[ -n "$keeper" ] || fail "no keeper serves the clipboard"

"$x_clipboard" read >"$out/clipboard.txt" || fail "the clipboard is empty after the program ended"
grep -qF "Title:今日の話題" "$out/clipboard.txt" || fail "the clipboard lacks the copied message"
"$x_clipboard" take || fail "could not take the clipboard over"
for _ in $(seq 100); do
  kill -0 "$keeper" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$keeper" 2>/dev/null && fail "the keeper still runs after another program took the clipboard"
keeper=""
echo "sdl_clipboard_test: passed on $DISPLAY"
