#!/usr/bin/env bash
# Search and replace on a generated 1,000,000-line file, next to grep -c and
# sed -E on the same file: median wall time and peak memory of RUNS runs.
# bench/search_speed.sh [BUILD_DIR]  (a release build: RelWithDebInfo)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
runs=${RUNS:-5}
prog=$build/bench/bench_search_speed
[[ -x $prog ]] || { echo "missing $prog (needs Google Benchmark at configure time)"; exit 1; }
file=${TMPDIR:-/tmp}/jo-search-bench.txt
if [[ ! -s $file ]]; then
  awk 'BEGIN { for (i = 1; i <= 1000000; i++)
    printf "%d the quick brown fox_%d jumps %s over the lazy dog %s\n", i, i % 97, (i % 3 ? "high" : "search"), (i % 5 ? "" : "again") }' >"$file"
fi
echo "file: $(wc -l <"$file") lines, $(wc -c <"$file") bytes"

# median_of CMD...: prints "median_seconds peak_kb" over $runs runs. Output
# goes to a file: grep stops at the first match when it writes to /dev/null.
out=$(mktemp)
ops=$(mktemp)
trap 'rm -f "$out" "$ops"' EXIT
# median_ops: the median of the operation times the editor runs printed.
median_ops() {
  sort -n "$ops" | sed -n "$(( ($(wc -l <"$ops") + 1) / 2 ))p"
  : >"$ops"
}
median_of() {
  local t m times=() mems=()
  for ((i = 0; i < runs; i++)); do
    read -r t m < <( { /usr/bin/time -f "%e %M" "$@" >"$out"; } 2>&1 | tail -n 1)
    times+=("$t"); mems+=("$m")
    sed -n 's/.*op_ms \([0-9.]*\).*/\1/p' "$out" >>"$ops"
  done
  printf '%s %s\n' "$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")" \
    "$(printf '%s\n' "${mems[@]}" | sort -n | tail -n 1)"
}
row() { printf '%-44s %8s s %10s KB\n' "$1" $2; }

echo "== count the matches of a literal word"
row "jo (load + search-forward, hunt-forward)" "$(median_of "$prog" "$file" count search)"
echo "   search alone (median): $(median_ops) ms"
row "grep -c search" "$(median_of grep -c search "$file")"
echo "== replace every match of a regular expression with a group"
row "jo (load + replace-string)" "$(median_of "$prog" "$file" replace 'fox_\([0-9]+\)' '\1_xof')"
echo "   replace alone (median): $(median_ops) ms"
row "sed -E 's/fox_([0-9]+)/\\1_xof/'" "$(median_of sed -E 's/fox_([0-9]+)/\1_xof/' "$file")"
