#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (build/fuzz) and fuzzes
# each for SECONDS (default 60), one after another, from its seed corpus in
# fuzz/corpus/<target>/. New inputs go to build/fuzz/corpus/<target>/, so the
# seeds stay as they are; a failing input is written to
# build/fuzz/artifacts/ and the script fails. Copy an input worth keeping
# into fuzz/corpus/<target>/ (the test command replays it from then on).
#   bash scripts/fuzz.sh [SECONDS]      fuzz every target
#   bash scripts/fuzz.sh --build-only   only build (the test command)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
velna_install_packages

seconds=${1:-60}
dir=build/fuzz
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DVELNA_FUZZ=ON -DVELNA_WERROR=ON >/dev/null
cmake --build "$dir" -j "$(nproc)" --target velna_fuzz
[ "$seconds" = --build-only ] && exit 0

mkdir -p "$dir/artifacts"
for fuzzer in "$dir"/fuzz/fuzz_*; do
  target=${fuzzer##*/fuzz_}
  mkdir -p "$dir/corpus/$target"
  echo "=== fuzzing $target for $seconds s ==="
  ASAN_OPTIONS=abort_on_error=1 "$fuzzer" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$dir/artifacts/$target-" \
    "$dir/corpus/$target" "fuzz/corpus/$target" 2>&1 |
    grep -E '^#[0-9]+ +DONE|^stat::|ERROR|SUMMARY|runtime error|^Done' || true
  if ls "$dir/artifacts/$target-"* >/dev/null 2>&1; then
    echo "fuzz: $target failed; its input is in $dir/artifacts/" >&2
    exit 1
  fi
done
