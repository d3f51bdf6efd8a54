#!/usr/bin/env bash
# Reads and writes a generated 1,000,000-line file: jo's reader and writer
# (open, go to the end, save to a new name, quit) beside vim and kakoune
# doing the same where they are installed. Prints the median of the runs and
# the peak memory of each program.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-5}
work=${TMPDIR:-/tmp}/jo-file-bench
mkdir -p "$work"
build="$here/build-bench"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$build" bench_file_bench >/dev/null
prog="$build/bench/bench_file_bench"

in="$work/big.txt"
if [ ! -f "$in" ]; then
  awk 'BEGIN { for (i = 1; i <= 1000000; i++) printf "%07d the quick brown fox jumps over the lazy dog %09d\n", i, i * 7919 }' >"$in"
fi
size=$(stat -c %s "$in")
echo "file: $(wc -l <"$in") lines, $size bytes"

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

# Runs a command $runs times; prints the median wall time and the peak RSS.
measure() {
  local name=$1; shift
  local times=() rss=0
  for _ in $(seq "$runs"); do
    rm -f "$work/out.txt"
    local t
    /usr/bin/time -o "$work/time" -f '%e %M' "$@" </dev/null >/dev/null 2>&1
    t=$(tail -1 "$work/time")
    times+=("${t%% *}")
    local m=${t##* }
    [ "$m" -gt "$rss" ] && rss=$m
    cmp -s "$in" "$work/out.txt" || { echo "$name: output differs from input" >&2; return 1; }
  done
  printf '%-8s median %6.2f s  peak %7d KiB  (%.2f x file size)\n' "$name" \
    "$(printf '%s\n' "${times[@]}" | median)" "$rss" "$(echo "$rss * 1024 / $size" | bc -l)"
}

measure jo "$prog" "$in" "$work/out.txt"
"$prog" "$in" "$work/out.txt"
if command -v vim >/dev/null; then
  measure vim vim -u NONE -i NONE -n -es -c 'normal! G' -c "w! $work/out.txt" -c 'q!' "$in"
fi
if command -v kak >/dev/null; then
  measure kak kak -n -ui dummy -e "exec ge; write $work/out.txt; kill" "$in"
fi
