#!/usr/bin/env bash
# The count workload of arena_load.sh alone, for a before/after comparison on
# a busy machine: jo (BUILD_DIR) and a second jo (BASE_BUILD_DIR) run in
# pairs, each pair back to back beside one grep -c, and every pair gives a
# ratio. Prints median wall and CPU (user+sys) times and the median of the
# pair ratios; IR=1 adds the instructions each build executes.
# bench/count_paired.sh BUILD_DIR BASE_BUILD_DIR   PAIRS=21 WORD=needle IR=1
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
new=$(realpath "$1")/jo
base=$(realpath "$2")/jo
pairs=${PAIRS:-21}
word=${WORD:-needle}
work=${TMPDIR:-/tmp}/jo-arena-bench
big=$work/big.txt
[[ -s $big ]] || { echo "run bench/arena_load.sh once first: it makes $big"; exit 1; }
want=$(grep -c "$word" "$big")
for j in "$new" "$base"; do
  got=$("$j" -p -v "%file=$big" -v "%word=$word" @"$here/bench/search_count.jmf")
  [[ $got == "$want" ]] || { echo "FAIL: $j counts $got, grep $want"; exit 1; }
done
# one PROGRAM...: "wall_ms cpu_ms"
one() {
  local s e
  s=$(date +%s%N)
  /usr/bin/time -o "$work/cpu" -f "%U %S" "$@" >"$work/out" 2>/dev/null
  e=$(date +%s%N)
  awk -v w=$(((e - s) / 1000000)) '{ printf "%d %d\n", w, ($1 + $2) * 1000 }' "$work/cpu"
}
rm -f "$work"/p.*
for ((r = 0; r < pairs; r++)); do
  # Alternate which of the two goes first.
  if ((r % 2)); then order=("$base" "$new"); else order=("$new" "$base"); fi
  for j in "${order[@]}"; do
    t=$(one "$j" -p -v "%file=$big" -v "%word=$word" @"$here/bench/search_count.jmf")
    [[ $j == "$new" ]] && echo "$t" >>"$work/p.new" || echo "$t" >>"$work/p.base"
  done
  one grep -c "$word" "$big" >>"$work/p.grep"
done
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "count of \"$word\" in $(wc -l <"$big") lines, $pairs pairs"
for n in new base grep; do
  printf '  %-5s wall %4d ms  cpu %4d ms\n' "$n" "$(cut -d' ' -f1 "$work/p.$n" | median)" "$(cut -d' ' -f2 "$work/p.$n" | median)"
done
ratios() {  # ratios COLUMN A B: median of the per-pair A/B
  paste -d' ' <(cut -d' ' -f"$1" "$work/p.$2") <(cut -d' ' -f"$1" "$work/p.$3") |
    awk '{ if ($2 > 0) printf "%.4f\n", $1 / $2 }' | median
}
echo "  new/base  wall $(ratios 1 new base)  cpu $(ratios 2 new base)"
echo "  new/grep  wall $(ratios 1 new grep)  cpu $(ratios 2 new grep)"
echo "  base/grep wall $(ratios 1 base grep)  cpu $(ratios 2 base grep)"
# Instructions do not depend on what else the machine runs (IR=1, needs valgrind).
if [[ -n ${IR:-} ]] && command -v valgrind >/dev/null; then
  for j in "$new" "$base"; do
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$j" -p -v "%file=$big" -v "%word=$word" \
      @"$here/bench/search_count.jmf" 2>&1 >/dev/null | awk -v j="$j" '/refs:/ { gsub(",", "", $NF); printf "  %s: %d instructions\n", j, $NF }'
  done
fi
