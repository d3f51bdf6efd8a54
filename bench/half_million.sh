#!/usr/bin/env bash
# The text store on a 500,000-line buffer: loading the file (open, go to
# the end, save, quit; median of RUNS), paging down through it, and killing
# half of it, yanking it back and undoing both. Usage: half_million.sh [BUILD]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-5}
build=${1:-$here/build-bench}
work=${TMPDIR:-/tmp}/jo-half-million
mkdir -p "$work"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$build" bench_file_bench bench_screen_update bench_text_store >/dev/null

in="$work/half.txt"
if [ ! -f "$in" ]; then
  awk 'BEGIN { for (i = 1; i <= 500000; i++) printf "%07d the quick brown fox jumps over the lazy dog %09d\n", i, i * 7919 }' >"$in"
fi
echo "file: $(wc -l <"$in") lines, $(stat -c %s "$in") bytes"
for _ in $(seq "$runs"); do "$build/bench/bench_file_bench" "$in" "$work/out.txt"; done |
  awk '{ gsub(",", ""); print $5 }' | sort -n | awk '{ r[NR] = $1 } END { printf "load: read median %s ms of %d runs\n", r[int((NR + 1) / 2)], NR }'
"$build/bench/bench_screen_update" --benchmark_filter='PageDown/500000' --benchmark_repetitions="$runs" \
  --benchmark_report_aggregates_only=true 2>/dev/null | grep -E '_(median|mean) '
"$build/bench/bench_text_store" --benchmark_filter='KillYankUndoHalf/500000' --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true 2>/dev/null | grep -E '_(median|mean) '
