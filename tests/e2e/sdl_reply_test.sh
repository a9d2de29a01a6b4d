#!/bin/bash
# A reply on the SDL screen in a real X window on a private Xvfb display:
# the log is opened, "レスをつける" runs a small host script as the editor,
# and while it runs the window shows the main window as an icon at the
# bottom of the desktop. The up file then holds the reply's exact bytes.
#
#   sdl_reply_test.sh VELNA_BINARY OUTPUT_DIR
set -euo pipefail

binary=$1
out=$2
rm -rf "$out"
mkdir -p "$out"

show_context() { for f in "$out"/stderr.txt "$out"/*.json; do [ -f "$f" ] && { echo "--- $f:"; cat "$f"; }; done; }
source "$(dirname "$0")/../platform/sdl/xvfb_lib.sh"

make_program_dir "$binary"
printf 'sleep 2\nprintf '"'"'typed line\\r\\n'"'"' >> "$1"\n' >"$program/editor.sh"
sjis >"$program/velna.ini" <<INI
[Net- 1]
INDEX=QN
HANDLE=翠風
UpFilePath=$program/up.txt
LogDir=$program/
[EDITER]
PATH=sh $program/editor.sh
INI

start_xvfb
export VELNA_SCREEN_SIZE=600x480
cat >"$out/script" <<SCRIPT
move List 500 100
click 300 300
menu ログファイル/ログの選択
type QN0101.LOG
key Enter
click 300 300
select List 0
menu レスをつける
wait 600
dump $out/during.json
snap $out/during.png
waitexit editor.sh 10000
wait 300
button はい
wait 300
dump $out/after.json
SCRIPT
VELNA_SCREEN=sdl VELNA_SCRIPT="$out/script" "$program/velna" >"$out/stdout.txt" 2>"$out/stderr.txt" &
program_pid=$!

# 600x480 at scale 2, the largest that fits 1200x960.
find_window --class velna 1200 960

# While the editor runs: the desktop where the main window stood, and the
# flame icon at its place at the bottom, above the room for its title
# (desktop 22,394, 32 x 32).
wait_until "the snap during the editor run" test -s "$out/during.png"
snap x_during.png
expect_pixel 600 200 "#008080"
icon=$(pixel $((2 * (22 + 16))) $((2 * (394 + 20))))
[ "$icon" != "#008080" ] || fail "no icon at the bottom of the desktop"

expect_exit 0
has() { grep -qF -- "$2" "$out/$1" || fail "$1 has no $2"; }
has during.json '"state": "minimized"'
grep -A1 -F '"class": "GenericWClass"' "$out/after.json" | grep -qF '"state": "normal"' ||
  fail "the main window was not restored"

expected="$out/expected_up.txt"
{
  printf 'er12;0012;y;\r\n\r\n'
  printf '%8s翠風 (QN00001)さん\n\n＞今日の話題\n＞今日はいい天気でした。\n＞皆さんはいかがですか。\n\n%66s翠風\n\n' "" "" |
    sjis
  printf 'typed line\r\n//\r\ns\r\n'
} >"$expected"
cmp "$expected" "$program/up.txt" || fail "the up file differs from $expected"
[ ! -e "$program/tmp.txt" ] || fail "the composition file was left behind"
echo "sdl_reply_test: passed on $DISPLAY"
