#!/usr/bin/env bash
# Builds the program and starts it on the SDL screen; without a display it
# plays the demo tour on the headless screen and shows what that made.
# The program runs from run/ at the top of the checkout (git ignores it),
# outside the build tree: its settings, up files, signature and address list
# live there and outlast a rebuild or `rm -rf build`. A program directory
# without velna.ini yet gets the demo settings, with the bundled demo logs
# in their log directory.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
velna_install_packages
source scripts/demo_layout.sh
source scripts/program_dir.sh

dir=build/normal
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" --target velna

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${VELNA_SCRIPT:-}" ]; then
  # Nothing could be seen: play the demo tour instead and show what it made.
  source scripts/demo_tour.sh
  echo "No display: playing the demo tour on the headless screen."
  run_dir=$(pwd)/build/demo
  velna_demo_tour "$dir/velna" "$run_dir" "$run_dir/pictures"
  echo "One picture a step, in $run_dir/pictures:"
  ls "$run_dir/pictures"
  echo "The up file the tour wrote ($run_dir/demo/qn.up), as UTF-8:"
  iconv -f CP932 -t UTF-8 "$run_dir/demo/qn.up"
  exit 0
fi
program_dir=$(pwd)/run
velna_put_program "$dir/velna" "$program_dir"
velna_lay_out_demo "$program_dir"
velna_tell_files "$program_dir"
cd "$program_dir"
exec "$program_dir/velna"
