#!/usr/bin/env bash
# Builds the program and starts it: on the SDL screen where there is a
# display, else headless. Beside a program that has no velna.ini yet, a demo
# net profile is set up whose log directory holds the bundled demo log.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
velna_install_packages

dir=build/normal
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" --target velna
program_dir=$(cd "$dir" && pwd)

if [ ! -f "$program_dir/velna.ini" ]; then
  demo="$program_dir/demo"
  mkdir -p "$demo"
  # The demo log and the settings file are Shift-JIS with CR LF lines.
  iconv -f UTF-8 -t CP932 demo/QN1220.txt | sed 's/$/\r/' > "$demo/QN1220.LOG"
  printf '[Net- 1]\nINDEX=QN\nHANDLE=翠風\nUpFilePath=%s/up.txt\nLogDir=%s/\n' "$demo" "$demo" |
    iconv -f UTF-8 -t CP932 | sed 's/$/\r/' > "$program_dir/velna.ini"
  echo "A demo profile was set up: choose ログファイル → ログの選択 and open QN1220.LOG."
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${VELNA_SCRIPT:-}" ]; then
  echo "No display: 翠灯 runs on the headless screen, where nothing can be seen or typed." >&2
  echo "Run this on a desktop, or drive it with VELNA_SCRIPT=FILE (see README.md)." >&2
fi
exec "$program_dir/velna"
