#!/usr/bin/env bash
# The kill loops at length: every write of a file the user cares about (the
# up file append, the profile dialog's write, a settings write, the built-in
# editor's save) killed KILLS times (default 200) at random instants while a
# reader watches the file; each prints its figures. Fails when any file was
# seen torn. The test command runs 25 kills of each.
#   bash scripts/kill_loops.sh [KILLS]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
velna_install_packages

kills=${1:-200}
dir=build/normal
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELNA_WERROR=ON >/dev/null
cmake --build "$dir" -j "$(nproc)" --target kill_loop
failed=0
for scenario in append profile settings editor; do
  "$dir/tests/kill/kill_loop" "$scenario" "$kills" || failed=1
done
exit $failed
