#!/usr/bin/env bash
# Printing a 100,000-line buffer to a spool file, whole jo -p processes: the
# plain driver, and the HTML driver with the buffer hilighted as C. Each is
# timed beside a run that only loads the file, so the printing's own share
# shows. Prints median wall milliseconds of RUNS runs and the output size.
# bench/print_bench.sh [BUILD_DIR]   RUNS=5
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build}")
runs=${RUNS:-5}
work=$(mktemp -d /tmp/jo-print-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
src=$work/big.c
awk 'BEGIN { for (i = 1; i <= 100000; i++)
  if (i % 3 == 0) printf "\tif (count_%d > %d) return \"line %d\";\t/* a comment */\n", i, i, i
  else if (i % 3 == 1) printf "static int value_%d = %d; // the quick brown fox jumps over the lazy dog\n", i, i
  else print "" }' >"$src"
cat >"$work/run.jmf" <<'JMF'
execute-file "jocommon"
find-file %source
!if &seq %hilight "1"
  execute-file "hkc"
  set-variable $buffer-hilight 1
!endif
set-variable %print-dest "file"
!if &seq %print "1"
  print-buffer
!endif
JMF
one() {  # one PRINT DRIVER HILIGHT: milliseconds of one run
  local s e
  s=$(date +%s%N)
  JOPATH="$here/macros" HOME="$work" "$build/jo" -p -v "%source=$src" -v "%print=$1" -v "%print-driver=$2" \
    -v "%hilight=$3" -v "%print-file=$work/out.$2" @"$work/run.jmf" >/dev/null 2>&1
  e=$(date +%s%N)
  echo $(((e - s) / 1000000))
}
median() { sort -n | sed -n "$(((runs + 1) / 2))p"; }
for spec in "plain 0" "html 1"; do
  set -- $spec
  : >"$work/load" && : >"$work/print"
  for ((r = 0; r < runs; r++)); do
    one 0 "$1" "$2" >>"$work/load"
    one 1 "$1" "$2" >>"$work/print"
  done
  load=$(median <"$work/load") total=$(median <"$work/print")
  printf '%-6s hilight=%s  load %5d ms  load+print %5d ms  printing %5d ms  output %d lines, %d bytes\n' \
    "$1" "$2" "$load" "$total" $((total - load)) "$(wc -l <"$work/out.$1")" "$(wc -c <"$work/out.$1")"
done
