# Shared by the real-window tests: a private Xvfb display of 1200x960,
# screenshots and pixel checks, and a program directory with the sample log.
# The caller sets `out` (its output directory) and `program_pid` (the
# program under test, killed on exit) and may define show_context to print
# what helps when a check fails.

fail() {
  echo "$(basename "$0"): $*" >&2
  if declare -f show_context >/dev/null; then show_context >&2; fi
  exit 1
}

for tool in Xvfb xdotool xwd convert compare; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done

xvfb_pid=""
program_pid=""
program=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  [[ "$program" == /tmp/velna-program-* ]] && rm -rf "$program" || true
}
trap cleanup EXIT

# Xvfb chooses a free display number itself and reports it on a descriptor,
# so that parallel runs never race for one.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1200x960x24 -nolisten tcp 3>"$out/display" >"$out/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local number=""
  for _ in $(seq 100); do
    number=$(head -1 "$out/display" 2>/dev/null || true)
    [ -n "$number" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$out/xvfb.log")"
    sleep 0.05
  done
  [ -n "$number" ] || fail "Xvfb reported no display"
  export DISPLAY=":$number"
  unset WAYLAND_DISPLAY
  export SDL_VIDEODRIVER=x11
  # No audio output: the SDL screen's beep then only flashes the window.
  export SDL_AUDIODRIVER=none
}

# UTF-8 lines on stdin as Shift-JIS with CR LF.
sjis() { iconv -f UTF-8 -t CP932 | sed 's/$/\r/'; }

# Sets program to a fresh program directory holding BINARY as velna and the
# sample log as QN0101.LOG, removed on exit. It stands in /tmp rather than
# in $out, so that its path is short wherever the tree is checked out: the
# program refuses a directory too long for its paths.
make_program_dir() {
  command -v iconv >/dev/null || fail "iconv is not installed"
  program=$(mktemp -d /tmp/velna-program-XXXXXX)
  cp "$1" "$program/velna"
  sjis <"$(dirname "${BASH_SOURCE[0]}")/../../data/sample.log.txt" >"$program/QN0101.LOG"
}

# In a sanitizer build the leak check stays off for the program under test:
# SDL_Quit unloads the host's X and GL libraries, whose own allocations then
# show as leaks of unknown modules that no suppression can name. Address and
# undefined-behaviour checks stay on.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Sets wid, wx, wy (the window and its position on the root) for the first
# window whose name or class matches PATTERN; checks its size is W x H.
find_window() {
  wid=$(timeout 10 xdotool search --sync "$1" "$2" | head -1)
  [ -n "$wid" ] || fail "no window matching $1 $2"
  local WIDTH HEIGHT X Y
  eval "$(xdotool getwindowgeometry --shell "$wid" | grep -E '^(WIDTH|HEIGHT|X|Y)=[0-9]+$')"
  [ "$WIDTH" = "$3" ] && [ "$HEIGHT" = "$4" ] || fail "window is ${WIDTH}x$HEIGHT, not $3x$4"
  wx=$X
  wy=$Y
}

# A screenshot of the root window as $out/NAME, with a raw RGB copy for
# pixel reads.
snap() {
  shot="$out/$1"
  xwd -root -display "$DISPLAY" | convert xwd:- "png:$shot"
  convert "$shot" -depth 8 "rgb:$shot.rgb"
}

# Colour (#RRGGBB) of the last screenshot at window pixel (x, y).
pixel() {
  local offset=$(((($wy + $2) * 1200 + $wx + $1) * 3))
  od -An -tx1 -j "$offset" -N3 "$shot.rgb" | tr -d ' \n' | tr a-f A-F | sed 's/^/#/'
}
expect_pixel() {
  local got
  got=$(pixel "$1" "$2")
  [ "$got" = "$3" ] || fail "$shot: window pixel ($1, $2) is $got, not $3"
}

# Waits until COMMAND succeeds, checking that the program still runs.
wait_until() {
  local what=$1
  shift
  for _ in $(seq 200); do
    "$@" && return 0
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended before $what"
    sleep 0.05
  done
  fail "timed out waiting for $what"
}

# Waits for the program to end and checks its exit status.
expect_exit() {
  for _ in $(seq 200); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$program_pid" 2>/dev/null && fail "the program did not end"
  local status=0
  wait "$program_pid" || status=$?
  program_pid=""
  [ "$status" = "$1" ] || fail "the program ended with status $status, not $1"
}
