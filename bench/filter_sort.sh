#!/usr/bin/env bash
# filter-buffer through sort of a 1,000,000-line buffer against sort alone on
# the same file. The filter's share is jo loading and filtering the file less
# jo only loading it (bench/search_load.jmf). Median of RUNS runs each.
# Usage: bench/filter_sort.sh [path/to/jo] [runs]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
jo=$(realpath "${1:-$here/../build/jo}")
runs=${2:-5}
tmp=${TMPDIR:-/tmp}
file="$tmp/jo-filter-bench.txt"
[[ -s $file ]] || awk 'BEGIN { srand(7); for (i = 0; i < 1000000; i++) printf "%08d line %d of the filter benchmark\n", int(rand() * 100000000), i }' > "$file"
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
secs() { local s e; s=$(date +%s.%N); "$@" > /dev/null; e=$(date +%s.%N); echo "$e - $s" | bc; }
out=$("$jo" -p -v %file="$file" @"$here/filter_sort.jmf")
[[ $out == 1000000 ]] || { echo "unexpected line count: $out"; exit 1; }
# Interleaved, so that a busy machine weighs on all three alike.
: > "$tmp/jo-filter-bench.times"
for i in $(seq "$runs"); do
  echo "sort $(secs sh -c "sort < '$file' > '$tmp/jo-filter-bench.out'")" >> "$tmp/jo-filter-bench.times"
  echo "load $(secs "$jo" -p -v %file="$file" @"$here/search_load.jmf")" >> "$tmp/jo-filter-bench.times"
  echo "filter $(secs "$jo" -p -v %file="$file" @"$here/filter_sort.jmf")" >> "$tmp/jo-filter-bench.times"
done
pick() { awk -v k="$1" '$1 == k { print $2 }' "$tmp/jo-filter-bench.times" | median; }
sort_alone=$(pick sort)
load=$(pick load)
filtered=$(pick filter)
filter=$(echo "$filtered - $load" | bc)
echo "sort alone:          $sort_alone s"
echo "jo load:             $load s"
echo "jo load + filter:    $filtered s"
echo "filter-buffer share: $filter s ($(echo "scale=2; $filter / $sort_alone" | bc)x sort alone)"
rm -f "$tmp/jo-filter-bench.out" "$tmp/jo-filter-bench.times"
