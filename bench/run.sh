#!/usr/bin/env bash
# The benchmark table: builds the normal build, generates Shift-JIS logs of
# 1, 10, 100 and 1000 MB (--small: 1, 2 and 5 MB, for CI) and logs whose 1000
# messages fill 5, 20 and 100 MB (--small: 1 and 5 MB), runs every measurement
# beside its baseline and prints one table of medians and ratios. The full
# run first runs the test command, whose durations the table reports.
set -euo pipefail
cd "$(dirname "$0")/.."

small=0
[ "${1:-}" = "--small" ] && small=1
if [ "$small" = 1 ]; then
  sizes=(1000000 2000000 5000000)
  archive_logs=100
  filled_mb=(1 5)
  reps=5
  editor_seconds=2
else
  bash scripts/test.sh
  sizes=(1000000 10000000 100000000 1000000000)
  archive_logs=1000
  filled_mb=(5 20 100)
  reps=11
  editor_seconds=10
fi

dir=build/normal
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" --target velna velna_bench velna_loggen velna_bench_table >/dev/null

work=$dir/bench/work
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
cp "$dir/velna" "$work/velna"
printf '#!/bin/sh\nsleep "$VELNA_BENCH_EDITOR_SECONDS"\n' > "$work/editor.sh"
printf '[Net- 1]\nINDEX=QN\nHANDLE=翠風\nUpFilePath=%s/up.txt\nLogDir=%s/\n[EDITER]\nPATH=sh %s/editor.sh\n' \
  "$work" "$work" "$work" |
  iconv -f UTF-8 -t CP932 | sed 's/$/\r/' > "$work/velna.ini"
# QN0000.LOG: a small log, opened like the others (start-up, dialog, list).
"$dir/bench/velna_loggen" "$work/QN0000.LOG" 100000
for i in "${!sizes[@]}"; do
  "$dir/bench/velna_loggen" "$work/QN000$((i + 1)).LOG" "${sizes[$i]}"
done
for mb in "${filled_mb[@]}"; do
  "$dir/bench/velna_loggen" --filled "$work/$(printf 'QF%04d.LOG' "$mb")" "$((mb * 1000000))"
done

# The archives of the search of all logs: logs of 1 MB (1000 of them,
# --small 100), and ten times as many logs of 10 KB in the same bytes.
mkdir -p "$work/archive_big" "$work/archive_small" "$work/archive_empty"
"$dir/bench/velna_loggen" "$work/archive_big/QN0000.LOG" 1000000
"$dir/bench/velna_loggen" "$work/small.tmp" 20000
head -c 10000 "$work/small.tmp" > "$work/archive_small/QN00000.LOG"
rm "$work/small.tmp"
for i in $(seq 1 $((archive_logs - 1))); do
  cp "$work/archive_big/QN0000.LOG" "$work/archive_big/QN$(printf %04d "$i").LOG"
done
for i in $(seq 1 $((archive_logs * 10 - 1))); do
  cp "$work/archive_small/QN00000.LOG" "$work/archive_small/QN$(printf %05d "$i").LOG"
done

# What was just written goes to the disk first: a program file still dirty
# in the page cache starts markedly slower (about 1.5 ms here), which an
# installed program never is.
sync
echo "翠灯 benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) × $(lscpu | sed -n 's/^Model name: *//p'), $(uname -sr)"
echo
"$dir/bench/velna_bench_table" "$work" "$dir/bench/velna_bench" "$reps" "$editor_seconds" build
rm -rf "$work"
