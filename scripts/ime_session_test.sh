#!/bin/bash
# Japanese input end to end with a real input method: the program on the SDL
# screen under a private Xvfb with ibus and mozc, typed into by xdotool as a
# person types. The new write's subject gets "日本語" (converted and
# committed) and "さくら" left open while the focus moves to the board list
# and back; the built-in editor gets "書き込み"; the up file must then hold
# exactly those texts. mozc does not run for root: run it as a normal user,
# or as root when the user imeuser exists (/work/shared/ime/session.sh and
# docs/guide.md say how to set one up). Without ibus, mozc, Xvfb, xdotool or
# such a user it says why it is skipped and exits 0.
#
#   bash scripts/ime_session_test.sh [VELNA_BINARY]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
skip() {
  echo "ime_session_test: skipped: $*"
  exit 0
}
for tool in ibus-daemon ibus dbus-launch Xvfb xdotool xwd convert compare iconv; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (apt-get install ibus ibus-mozc dbus-x11 xvfb xdotool x11-apps imagemagick)"
done
[ -x /usr/lib/ibus-mozc/ibus-engine-mozc ] || skip "ibus-mozc is not installed"
binary=${1:-$root/build/normal/velna}
[ -x "$binary" ] || { echo "ime_session_test: no program at $binary (build it first)" >&2; exit 1; }

# As root: everything the run needs is copied where imeuser can read it,
# and the run starts again as that user.
if [ "$(id -u)" = 0 ]; then
  id imeuser >/dev/null 2>&1 || skip "mozc does not run for root and there is no user imeuser"
  stage=$(mktemp -d /tmp/velna-ime-XXXXXX)
  mkdir -p "$stage/scripts" "$stage/tests/platform/sdl" "$stage/tests/data" "$stage/build"
  cp "$0" "$stage/scripts/"
  cp "$root/tests/platform/sdl/xvfb_lib.sh" "$stage/tests/platform/sdl/"
  cp "$root/tests/data/sample.log.txt" "$stage/tests/data/"
  cp "$binary" "$stage/build/velna"
  chown -R imeuser "$stage"
  status=0
  runuser -u imeuser -- env -i PATH="$PATH" HOME=/home/imeuser IME_OUT="$stage/out" \
    bash "$stage/scripts/ime_session_test.sh" "$stage/build/velna" || status=$?
  echo "ime_session_test: files of the run in $stage/out"
  exit "$status"
fi

out=${IME_OUT:-$(mktemp -d /tmp/velna-ime-XXXXXX)}
rm -rf "$out"
mkdir -p "$out/program" "$out/home/.config/mozc"
show_context() { for f in "$out"/stderr.txt "$out"/ibus.log; do [ -f "$f" ] && { echo "--- $f:"; cat "$f"; }; done; }
source "$root/tests/platform/sdl/xvfb_lib.sh"

# The input method of this run's own session bus only, never another one of
# the same user.
stop_ibus() {
  [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] && timeout 5 ibus exit >/dev/null 2>&1 || true
  [ -n "${DBUS_SESSION_BUS_PID:-}" ] && kill "$DBUS_SESSION_BUS_PID" 2>/dev/null || true
  # mozc's server outlives ibus; this run's one has this run's home.
  for pid in $(pgrep -u "$(id -u)" -x mozc_server || true); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "HOME=$HOME" && kill "$pid" 2>/dev/null
  done
  cleanup
}
trap stop_ibus EXIT

sjis() { iconv -f UTF-8 -t CP932 | sed 's/$/\r/'; }
program="$out/program"
cp "$binary" "$program/velna"
sjis <"$root/tests/data/sample.log.txt" >"$program/QN0101.LOG"
sjis >"$program/velna.ini" <<INI
[Net- 1]
INDEX=QN
HANDLE=翠風
UpFilePath=$program/up.txt
LogDir=$program/
INI

# A fresh home: mozc starts in hiragana.
export HOME="$out/home"
cat >"$HOME/.config/mozc/ibus_config.textproto" <<'EOT'
engines {
  name : "mozc-jp"
  longname : "Mozc"
  layout : "default"
  layout_variant : ""
  layout_option : ""
  rank : 80
}
active_on_launch: True
EOT
start_xvfb
eval "$(dbus-launch --sh-syntax)"
export GTK_IM_MODULE=ibus QT_IM_MODULE=ibus XMODIFIERS=@im=ibus SDL_IM_MODULE=ibus
ibus-daemon -drx --panel=disable >"$out/ibus.log" 2>&1 </dev/null
for _ in $(seq 50); do
  ibus engine mozc-jp >/dev/null 2>&1 && break
  sleep 0.2
done
[ "$(ibus engine 2>/dev/null)" = mozc-jp ] || skip "ibus did not start mozc"

# The program waits at each "snap" marker while xdotool types.
cat >"$out/script" <<SCRIPT
click 300 300
menu ログファイル/ログの選択
type QN0101.LOG
key Enter
menu Others/新規書き込み
select 新規書き込み 1
focus 新規書き込み 301
snap $out/typing-subject.png
wait 9000
focus 新規書き込み 300
dump $out/moved.json
focus 新規書き込み 301
wait 1500
dump $out/subject.json
button 登録
wait 1500
snap $out/typing-editor.png
wait 6000
dump $out/editor.json
menu ファイル/上書き保存
menu ファイル/終了
wait 500
button はい
wait 500
SCRIPT
export VELNA_SCREEN=sdl VELNA_SCREEN_SIZE=600x480
VELNA_SCRIPT="$out/script" "$program/velna" >"$out/stdout.txt" 2>"$out/stderr.txt" &
program_pid=$!
find_window --class velna 1200 960
xdotool windowfocus --sync "$wid" 2>/dev/null || true

typing() {
  wait_until "$1" test -s "$out/$2"
  sleep 0.5
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
}
typing "the subject" typing-subject.png
xdotool type --delay 120 nihongo
sleep 0.5
xdotool key space
sleep 0.8
snap x_converting.png
xdotool key Return
sleep 0.5
xdotool type --delay 120 sakura
typing "the editor" typing-editor.png
xdotool type --delay 120 kakikomi
sleep 0.5
xdotool key space
sleep 0.8
xdotool key Return
snap x_editor.png

for _ in $(seq 300); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
expect_exit 0
utf8() { iconv -f CP932 -t UTF-8 <"$1"; }
grep -qF '"text": "日本語さくら"' "$out/moved.json" ||
  fail "the open composition did not land in the subject as the focus moved ($out/moved.json)"
grep -qF '"text": "日本語さくら"' "$out/subject.json" ||
  fail "the subject is not 日本語さくら after the focus came back ($out/subject.json)"
[ -f "$program/up.txt" ] || fail "no up file was written"
up=$(utf8 "$program/up.txt")
grep -qF "日本語さくら;y;" <<<"$up" || fail "the up file has no new write 日本語さくら: $up"
grep -qF "書き込み" <<<"$up" || fail "the up file lacks the editor's 書き込み: $up"
echo "ime_session_test: passed with ibus and mozc on $DISPLAY"
