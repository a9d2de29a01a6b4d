#!/usr/bin/env bash
# Installs what the build needs, then builds and runs every test twice: a
# normal build and an AddressSanitizer + UndefinedBehaviorSanitizer build;
# then the clang build of the fuzz targets replays their corpora and checks
# its Shift-JIS literals against GCC's (no fuzzing: scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
velna_install_packages

jobs=$(nproc)
for variant in normal sanitize; do
  dir=build/$variant
  sanitize=OFF
  [ "$variant" = sanitize ] && sanitize=ON
  echo "=== $variant build ==="
  started=$SECONDS
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELNA_SANITIZE=$sanitize -DVELNA_WERROR=ON >/dev/null
  cmake --build "$dir" -j "$jobs"
  ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300
  # The benchmark table (bench/run.sh) reports how long each build took.
  echo $((SECONDS - started)) > "$dir/test-seconds"
done

echo "=== fuzz build ==="
bash scripts/fuzz.sh --build-only
ASAN_OPTIONS=abort_on_error=1 ctest --test-dir build/fuzz --output-on-failure -j "$jobs" --timeout 300
