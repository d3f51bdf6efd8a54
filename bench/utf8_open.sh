#!/usr/bin/env bash
# Opening and paging a 60 MB UTF-8 file beside the 60 MB ASCII file of the
# search benchmarks, in a UTF-8 locale: the open-and-exit time of jo -p
# (median [min..max] of RUNS interleaved runs, also of a BASE build when
# given), and, with the Google Benchmark programs built, the screen update
# per page down and the UTF-8 check alone.
# bench/utf8_open.sh [BUILD_DIR] [BASE_BUILD_DIR]   RUNS=11
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build}")
base=${2:+$(realpath "$2")}
runs=${RUNS:-11}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LANG=C.UTF-8 LC_ALL= LC_CTYPE=

ascii=${TMPDIR:-/tmp}/jo-search-bench.txt
if [[ ! -s $ascii ]]; then
  awk 'BEGIN { for (i = 1; i <= 1000000; i++)
    printf "%d the quick brown fox_%d jumps %s over the lazy dog %s\n", i, i % 97, (i % 3 ? "high" : "search"), (i % 5 ? "" : "again") }' >"$ascii"
fi
# Latin with accents, CJK, Greek and Cyrillic, an emoji now and then.
utf8=${TMPDIR:-/tmp}/jo-utf8-bench.txt
if [[ ! -s $utf8 ]]; then
  LC_ALL=C awk 'BEGIN {
    w[0] = "café"; w[1] = "naïve"; w[2] = "日本語"; w[3] = "テキスト"; w[4] = "Grüße";
    w[5] = "中文字符"; w[6] = "ελληνικά"; w[7] = "кириллица"; w[8] = "😀"; w[9] = "déjà vu";
    for (i = 1; i <= 1000000; i++)
      printf "%d %s the %s fox_%d %s jumps %s\n", i, w[i % 10], w[(i * 7) % 10], i % 97, w[(i * 3) % 10], (i % 5 ? "" : "again") }' >"$utf8"
fi
# The same lines with ASCII words of the same screen width: paging it
# changes as many cells a page, so the difference is the encoding's alone.
same=${TMPDIR:-/tmp}/jo-utf8-shape-ascii.txt
if [[ ! -s $same ]]; then
  LC_ALL=C awk 'BEGIN {
    w[0] = "cafe"; w[1] = "naive"; w[2] = "nihong"; w[3] = "tekisuto"; w[4] = "Gruse";
    w[5] = "zhongwen"; w[6] = "ellinika"; w[7] = "kirillica"; w[8] = ":)"; w[9] = "deja vu";
    for (i = 1; i <= 1000000; i++)
      printf "%d %s the %s fox_%d %s jumps %s\n", i, w[i % 10], w[(i * 7) % 10], i % 97, w[(i * 3) % 10], (i % 5 ? "" : "again") }' >"$same"
fi
for f in "$ascii" "$same" "$utf8"; do echo "file: $f: $(wc -l <"$f") lines, $(wc -c <"$f") bytes"; done

progs=("jo:$build/jo")
[[ -n $base ]] && progs+=("base:$base/jo")
# One open and exit: "wall cpu" in tenths of a millisecond (the processor
# time, user and system, varies less with the machine's load); the encoding
# it was read in must be want.
open_ms() {
  local jo=$1 file=$2 want=$3 got wall cpu
  read -r got wall cpu < <(env LANG="$LANG" PYTHONCOERCECLOCALE=0 python3 -c '
import resource, subprocess, sys, time
t = time.monotonic()
out = subprocess.run(sys.argv[1:], stdin=subprocess.DEVNULL, capture_output=True).stdout.decode().strip()
wall = time.monotonic() - t
r = resource.getrusage(resource.RUSAGE_CHILDREN)
print(out or "-", int(wall * 10000), int((r.ru_utime + r.ru_stime) * 10000))' \
    "$jo" -p -v "%file=$file" @"$here/bench/utf8_open.jmf")
  if [[ $jo == "$build/jo" && $got != "$want" ]]; then echo "FAIL: $file read as \"$got\", want $want" >&2; exit 1; fi
  echo "$wall $cpu"
}
for ((r = 0; r < runs; r++)); do
  for p in "${progs[@]}"; do
    n=${p%%:*} jo=${p#*:}
    open_ms "$jo" "$ascii" utf-8 >>"$work/$n.ascii"
    LANG=C open_ms "$jo" "$ascii" 8bit >>"$work/$n.asciiC"
    open_ms "$jo" "$utf8" utf-8 >>"$work/$n.utf8"
  done
done
# median FILE COLUMN, spread FILE COLUMN: in milliseconds.
median() { cut -d' ' -f"$2" "$1" | sort -n | awk '{ t[NR] = $1 / 10 } END { printf "%.1f", t[int((NR + 1) / 2)] }'; }
spread() { cut -d' ' -f"$2" "$1" | sort -n | awk '{ t[NR] = $1 / 10 } END { printf "[%.1f..%.1f]", t[1], t[NR] }'; }
for col in 1 2; do
  if ((col == 1)); then what="wall time"; else what="processor time"; fi
  echo "== open and exit (jo -p, find-file, quick-exit), $what, ms; the C locale looks at no byte"
  for p in "${progs[@]}"; do
    n=${p%%:*}
    printf '%-5s ASCII %6s %-14s ASCII in C %6s %-14s UTF-8 %6s %-14s UTF-8/ASCII %.2f\n' "$n" \
      "$(median "$work/$n.ascii" $col)" "$(spread "$work/$n.ascii" $col)" "$(median "$work/$n.asciiC" $col)" \
      "$(spread "$work/$n.asciiC" $col)" "$(median "$work/$n.utf8" $col)" "$(spread "$work/$n.utf8" $col)" \
      "$(echo "$(median "$work/$n.utf8" $col) / $(median "$work/$n.ascii" $col)" | bc -l)"
  done
done

# medians PROGRAM FILE FORMAT KEYS...: for each median row of a Google
# Benchmark program run on FILE, FORMAT filled with the file's name, the
# row's name and time and the values of the counters KEYS.
medians() {
  local prog=$1 file=$2 format=$3
  shift 3
  JO_PAGE_FILE=$file "$prog" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null |
    awk -v f="${file##*/}" -v format="$format" -v keys="$*" '/_median/ {
      for (i = 1; i <= NF; i++) if ($i ~ /=/) { split($i, kv, "="); v[kv[1]] = kv[2] }
      n = split(keys, k, " ")
      printf format, f, $1, $2, v[k[1]], v[k[2]] }'
}
page=$build/bench/bench_utf8_page
if [[ -x $page ]]; then
  echo "== page down on a 200x60 screen (bench_utf8_page, medians of 3)"
  for f in "$ascii" "$same" "$utf8"; do
    medians "$page" "$f" '%-28s %.0s%8s us a page, %s cells a page, read as UTF-8: %s\n' cells_per_page utf8
  done
else
  echo "== page down: $page is not built (Google Benchmark missing)"
fi
check=$build/bench/bench_utf8_check
if [[ -x $check ]]; then
  echo "== the UTF-8 check alone, in 256 KB pieces (bench_utf8_check, medians of 3; Check/1 sixteen bytes at a time)"
  for f in "$ascii" "$utf8"; do
    medians "$check" "$f" '%-22s %-15s %8s ms  %s%.0s\n' bytes_per_second
  done
fi
