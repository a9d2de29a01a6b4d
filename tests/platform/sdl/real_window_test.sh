#!/bin/bash
# Runs the SDL screen in a real X window on a private Xvfb display and drives
# it with X events from xdotool: checks the window's size and picture in a
# screenshot, then that clicks, wheel, keys and typed text arrive mapped to
# desktop coordinates and CP932, also after the user resizes the window, and
# that the window manager's close request arrives.
#
#   real_window_test.sh SDL_PROBE X_CLOSE_WINDOW OUTPUT_DIR
set -euo pipefail

probe=$1
closer=$2
out=$3
mkdir -p "$out"
rm -f "$out"/events.txt "$out"/stderr.txt "$out"/display "$out"/*.png "$out"/*.rgb

show_context() { [ -f "$out/events.txt" ] && { echo "--- events:"; cat "$out/events.txt"; }; }
source "$(dirname "$0")/xvfb_lib.sh"
start_xvfb

# Waits until the probe has printed exactly LINE.
wait_for() { wait_until "'$1'" grep -qxF "$1" "$out/events.txt"; }

"$probe" 600 480 >"$out/events.txt" 2>"$out/stderr.txt" &
program_pid=$!
wait_for "ready 600 480"

# The window: at scale 2, the largest that fits 1200x960, with its title
# converted from CP932.
find_window --name probe 1200 960
[ "$(xdotool getwindowname "$wid")" = "翠灯 probe" ] || fail "title: $(xdotool getwindowname "$wid")"
xdotool windowfocus --sync "$wid"

teal='#008080' navy='#000080' white='#FFFFFF' black='#000000'
snap shown.png
# The navy bar spans desktop x 20..219, y 10..27: window x 40..439, y 20..55.
expect_pixel 39 20 "$teal"
expect_pixel 40 20 "$navy"
expect_pixel 439 55 "$navy"
expect_pixel 440 55 "$teal"
expect_pixel 40 56 "$white"
expect_pixel 1199 959 "$teal"

# Window pixel (241, 61) is desktop (120, 30); (11, 21) is (5, 10).
xdotool mousemove --window "$wid" 241 61 click 1
xdotool mousemove --window "$wid" 11 21 click 3
xdotool click 4 click 5
xdotool key x Return Escape F12 shift+Tab Next KP_Up ctrl+Home
# Held long enough for the X server's auto-repeat.
xdotool keydown Down sleep 1 keyup Down
# Text arrives only while text input is on; é and the emoji have no CP932
# form and arrive as refusals, for the platform to tell the user. xdotool types a character missing from
# the keyboard map by remapping a key for a moment, and the program looks the
# key up when it reads the event: the remapping is held for a while (--delay)
# and each character waits for the previous one.
xdotool key F2
wait_for "input on"
xdotool type 'a'
wait_for "text a 61"
xdotool type --delay 300 'é'
xdotool type --delay 300 '日'
wait_for "text 日 93fa"
xdotool type --delay 300 '本'
wait_for "text 本 967b"
xdotool type --delay 300 '😀'
xdotool type --delay 300 'ｱ'
wait_for "text ｱ b1"
xdotool key alt+f F3
wait_for "input off"
xdotool type 'b'
xdotool key F4
wait_for "cursor wait"

# Only the presented rectangle reaches the window: the red square, at its
# scaled place, and not the green one painted beside it.
xdotool key F5
wait_for "painted"
snap painted.png
red='#FF0000'
expect_pixel 600 400 "$red"
expect_pixel 639 431 "$red"
expect_pixel 599 400 "$teal"
expect_pixel 640 431 "$teal"
expect_pixel 639 432 "$teal"
expect_pixel 800 400 "$teal"

# The user makes the window narrower and taller: the desktop fills its
# width at 1.6 times, letterboxed above and below: window y 96..863.
xdotool windowsize --sync "$wid" 960 960
xdotool mousemove --window "$wid" 80 192 click 1
# A press in the letterbox is no press on the desktop; the release clamps.
xdotool mousemove --window "$wid" 300 50 click 1
xdotool mousemove --window "$wid" 0 96
wait_for "move 0 0"
snap resized.png
expect_pixel 100 50 "$black"
expect_pixel 100 95 "$black"
expect_pixel 100 900 "$black"
expect_pixel 100 125 "$navy"
expect_pixel 500 300 "$teal"
expect_pixel 496 429 "$red"
# The whole desktop was presented again after the resize.
expect_pixel 656 429 "#00FF00"

"$closer" "$wid"
expect_exit 0

grep -qxF "move 120 30" "$out/events.txt" || fail "no move to (120, 30)"
[ ! -s "$out/stderr.txt" ] || fail "the program wrote on stderr: $(cat -A "$out/stderr.txt")"
[ "$(grep -cxF 'keydown 40 0 repeat' "$out/events.txt")" -ge 1 ] || fail "no key repeat"

expected="ready 600 480
exposed
down 120 30 1
up 120 30 1
down 5 10 2
up 5 10 2
wheel 5 10 1
wheel 5 10 -1
keydown 88 0
keyup 88 0
keydown 13 0
keyup 13 0
keydown 27 0
keyup 27 0
keydown 123 0
keyup 123 0
keydown 16 1
keydown 9 1
keyup 16 0
keyup 9 0
keydown 34 0
keyup 34 0
keydown 38 0
keyup 38 0
keydown 17 2
keydown 36 2
keyup 17 0
keyup 36 0
keydown 40 0
keyup 40 0
keydown 113 0
input on
keyup 113 0
keydown 65 0
text a 61
keyup 65 0
refused 1
text 日 93fa
text 本 967b
refused 1
text ｱ b1
keydown 18 4
keydown 70 4
keyup 18 0
keyup 70 0
keydown 114 0
input off
keyup 114 0
keydown 66 0
keyup 66 0
keydown 115 0
cursor wait
keyup 115 0
keydown 116 0
painted
keyup 116 0
exposed
down 50 60 1
up 50 60 1
up 187 0 1
close"
got=$(grep -v -e '^move ' -e ' repeat$' "$out/events.txt" | uniq)
if [ "$got" != "$expected" ]; then
  diff <(echo "$expected") <(echo "$got") >&2 || true
  fail "the events differ from the expected ones"
fi
echo "real_window_test: passed on $DISPLAY"
