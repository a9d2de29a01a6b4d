#!/usr/bin/env bash
# The kill loops at length: every write of a file the user cares about (the
# up file append, the profile dialog's write, a settings write, the window
# places, a reply's composition file, the built-in editor's save) killed
# KILLS times (default 200) at random instants while a reader watches the
# file, with the file in every state (missing, existing, a link, a link
# onto another device where there is one, read-only); the editor's save also after its file was swapped for
# a link to velna.ini. Then two copies append to a missing up file at once,
# TRIALS times (default 100). Each prints its figures; the script fails when
# any file was seen torn or missing, or any entry was lost.
#   bash scripts/kill_loops.sh [KILLS] [TRIALS]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
velna_install_packages

kills=${1:-200}
trials=${2:-100}
dir=build/normal
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELNA_WERROR=ON >/dev/null
cmake --build "$dir" -j "$(nproc)" --target kill_loop
export VELNA_SCREEN=headless
failed=0
for scenario in append profile settings places compose editor; do
  for state in missing existing link other-device read-only; do
    "$dir/tests/kill/kill_loop" "$scenario" "$kills" "$state" || failed=1
  done
done
"$dir/tests/kill/kill_loop" editor-link "$kills" existing || failed=1
"$dir/tests/kill/kill_loop" race "$trials" || failed=1
exit $failed
