#!/usr/bin/env bash
# Builds the program and starts it: on the SDL screen where there is a
# display, else headless. Beside a program that has no velna.ini yet, the
# demo settings are laid out, with the bundled demo logs in their log
# directory.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
velna_install_packages
source scripts/demo_layout.sh

dir=build/normal
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" --target velna
program_dir=$(cd "$dir" && pwd)

velna_lay_out_demo "$program_dir"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${VELNA_SCRIPT:-}" ]; then
  echo "No display: 翠灯 runs on the headless screen, where nothing can be seen or typed." >&2
  echo "Run this on a desktop, or drive it with VELNA_SCRIPT=FILE (see README.md)." >&2
fi
exec "$program_dir/velna"
