#!/usr/bin/env bash
# Load, insert, count and replace on large generated files, whole processes,
# runs interleaved so a busy machine weighs on every program alike: jo (and a
# second jo build given as BASE, for before/after) beside cat, wc -l, grep -c,
# sed and vim when installed. Prints median wall time [min..max] and peak RSS
# as a multiple of the file size.
# bench/arena_load.sh [BUILD_DIR] [BASE_BUILD_DIR]   RUNS=5 SCALES="0.25 0.5 1 2 4"
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build}")
base=${2:+$(realpath "$2")}
runs=${RUNS:-5}
work=${TMPDIR:-/tmp}/jo-arena-bench
mkdir -p "$work"
big=$work/big.txt long=$work/long.txt
# 1,000,000 lines, a quarter with a C declaration (names differing), one in
# forty with "needle".
[[ -s $big ]] || awk 'BEGIN { for (i = 1; i <= 1000000; i++)
  printf "%07d %s the quick brown fox jumps over the lazy dog %s\n", i,
    (i % 4 ? "static" : "int " substr("abcdefghijklmnopqrstuvwxyz", i % 26 + 1, 1 + i % 5) ";"),
    (i % 40 ? "again" : "needle") }' >"$big"
# 2,000 lines of 60,000 characters.
[[ -s $long ]] || awk 'BEGIN { s = ""; for (k = 0; k < 6000; k++) s = s "abcdefghi "
  for (i = 1; i <= 2000; i++) print substr(sprintf("%06d", i) s, 1, 60000) }' >"$long"
have_vim=$(command -v vim >/dev/null && echo 1 || true)

# one NAME FILE CMD...: one timed run; appends "seconds kb" to $work/NAME.
one() {
  local name=$1 size=$2 s e m
  shift 2
  s=$(date +%s%N)
  /usr/bin/time -o "$work/mem" -f "%M" "$@" >"$work/out" 2>/dev/null
  e=$(date +%s%N)
  m=$(tail -n 1 "$work/mem")
  echo "$(( (e - s) / 1000000 )) $m $size" >>"$work/r.$name"
}
report() {  # report NAME...: median [min..max] ms, peak KB and x file
  for n in "$@"; do
    [[ -s $work/r.$n ]] || continue
    sort -n "$work/r.$n" | awk -v n="$n" '{ t[NR] = $1; if ($2 > m) m = $2; sz = $3 }
      END { printf "  %-22s %6d ms [%d..%d]  peak %8d KB  %.2fx file\n", n, t[int((NR + 1) / 2)], t[1], t[NR], m, m * 1024 / sz }'
  done
}
ratio() {  # ratio A B: median of A over median of B
  local a b
  a=$(sort -n "$work/r.$1" | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }')
  b=$(sort -n "$work/r.$2" | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }')
  awk -v a="$a" -v b="$b" -v n="$1/$2" 'BEGIN { printf "  %-30s %.2fx\n", n, (b > 0 ? a / b : 0) }'
}
jos=("new:$build/jo")
[[ -n $base ]] && jos+=("base:$base/jo")
rm -f "$work"/r.*
# What jo writes is what sed writes.
for j in "${jos[@]}"; do
  jo=${j#*:}
  cp "$big" "$work/copy.txt"
  "$jo" -p -v "%file=$work/copy.txt" @"$here/bench/arena_insert.jmf" >/dev/null
  sed '$i inserted line' "$big" | cmp -s - "$work/copy.txt" || { echo "FAIL: ${j%%:*} insert differs from sed's"; exit 1; }
  cp "$big" "$work/copy.txt"
  "$jo" -p -v "%file=$work/copy.txt" -v '%pat=int \([a-z]+\)' -v '%rep=long \1_v' @"$here/bench/search_replace.jmf" >/dev/null
  sed -E 's/int ([a-z]+)/long \1_v/g' "$big" | cmp -s - "$work/copy.txt" || { echo "FAIL: ${j%%:*} replace differs from sed's"; exit 1; }
  cp "$big" "$work/copy.txt"
  "$jo" -p -v "%file=$work/copy.txt" -v '%pat=int \([a-z]+\)' -v '%rep=long \1_v' @"$here/bench/search_replace_undo.jmf" >/dev/null
  cmp -s "$big" "$work/copy.txt" || { echo "FAIL: ${j%%:*} replace and undo is not the file"; exit 1; }
done
bs=$(stat -c %s "$big") ls=$(stat -c %s "$long")
echo "files: $(wc -l <"$big") lines $bs bytes; $(wc -l <"$long") lines $ls bytes; $runs interleaved runs"
for ((r = 0; r < runs; r++)); do
  for j in "${jos[@]}"; do
    n=${j%%:*} jo=${j#*:}
    one "open-$n" "$bs" "$jo" -p -v "%file=$big" @"$here/bench/search_load.jmf"
    one "long-$n" "$ls" "$jo" -p -v "%file=$long" @"$here/bench/search_load.jmf"
    cp "$big" "$work/copy.txt"
    one "insert-$n" "$bs" "$jo" -p -v "%file=$work/copy.txt" @"$here/bench/arena_insert.jmf"
    one "count-$n" "$bs" "$jo" -p -v "%file=$big" -v "%word=needle" @"$here/bench/search_count.jmf"
    cp "$big" "$work/copy.txt"
    one "replace-$n" "$bs" "$jo" -p -v "%file=$work/copy.txt" -v '%pat=int \([a-z]+\)' -v '%rep=long \1_v' \
      @"$here/bench/search_replace.jmf"
    cp "$big" "$work/copy.txt"
    one "undo-$n" "$bs" "$jo" -p -v "%file=$work/copy.txt" -v '%pat=int \([a-z]+\)' -v '%rep=long \1_v' \
      @"$here/bench/search_replace_undo.jmf"
  done
  one open-cat "$bs" cat "$big"
  one open-cat-null "$bs" sh -c 'cat "$1" >/dev/null' sh "$big"
  one long-cat "$ls" cat "$long"
  cp "$big" "$work/copy.txt"
  one insert-sed "$bs" sed -i '$i inserted line' "$work/copy.txt"
  one count-grep "$bs" grep -c needle "$big"
  one replace-sed "$bs" sed -E 's/int ([a-z]+)/long \1_v/g' "$big"
  if [[ -n $have_vim ]]; then
    one open-vim "$bs" vim -u NONE -i NONE -n -es -c 'q!' "$big"
    one long-vim "$ls" vim -u NONE -i NONE -n -es -c 'q!' "$long"
  fi
done
for w in open long insert count replace undo; do
  echo "== $w"
  report "$w-new" "$w-base" "$w-cat" "$w-cat-null" "$w-sed" "$w-grep" "$w-vim"
done
echo "== ratios"
for n in new base; do
  [[ -s $work/r.open-$n ]] || continue
  ratio "open-$n" open-cat
  ratio "open-$n" open-cat-null
  ratio "long-$n" long-cat
  [[ -n $have_vim ]] && ratio "open-$n" open-vim
  [[ -n $have_vim ]] && ratio "long-$n" long-vim
  ratio "insert-$n" insert-sed
  ratio "count-$n" count-grep
  ratio "replace-$n" replace-sed
done
echo "== peak memory against the file size (open and exit)"
for sc in ${SCALES:-0.25 0.5 1 2 4}; do
  f=$work/scaled-$sc.txt
  lines=$(awk -v s="$sc" 'BEGIN { print int(1000000 * s) }')
  [[ -s $f ]] || { if awk -v s="$sc" 'BEGIN { exit !(s <= 1) }'; then head -n "$lines" "$big"; else
    for ((k = 0; k < ${sc%.*}; k++)); do cat "$big"; done; fi } >"$f"
  sz=$(stat -c %s "$f")
  for j in "${jos[@]}"; do
    n=${j%%:*} jo=${j#*:}
    rm -f "$work/r.mem"
    one mem "$sz" "$jo" -p -v "%file=$f" @"$here/bench/search_load.jmf"
    echo "  x$sc $n: $(awk '{ printf "%d KB, %.2fx file of %d bytes", $2, $2 * 1024 / $3, $3 }' "$work/r.mem")"
  done
done
