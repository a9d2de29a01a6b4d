#!/usr/bin/env bash
# Makes the pictures of docs/guide.md and README.md anew: builds the program
# and plays the demo tour on the headless screen into docs/snaps.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
velna_install_packages
source scripts/demo_tour.sh

dir=build/normal
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" --target velna
rm -f docs/snaps/*.png
velna_demo_tour "$dir/velna" "$(pwd)/build/screenshots" "$(pwd)/docs/snaps"
echo "The pictures are in docs/snaps:"
ls docs/snaps
