#!/usr/bin/env bash
# Two builds side by side on the search benchmark file, runs alternating so
# that a busy machine slows both alike: median wall and CPU (user + system)
# seconds of RUNS runs each.
# bench/compare_builds.sh BUILD_A BUILD_B  (run bench/search_speed.sh first:
# it makes the file)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
a=$(realpath "$1") b=$(realpath "$2")
runs=${RUNS:-15}
file=${TMPDIR:-/tmp}/jo-search-bench.txt
[[ -s $file ]] || { echo "missing $file: run bench/search_speed.sh first"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
median() { sort -n | sed -n "$(( (runs + 1) / 2 ))p"; }
# search_replace saves what it changed, so each of its runs gets a fresh copy.
for jmf in search_count search_load search_replace; do
  : >"$work/a" ; : >"$work/b"
  for ((i = 0; i < runs; i++)); do
    for side in a b; do
      jo=${!side}/jo
      target=$file
      if [[ $jmf == search_replace ]]; then target=$work/copy.txt; cp "$file" "$target"; fi
      { /usr/bin/time -f "%e %U %S" "$jo" -p -v "%file=$target" -v %word=search -v '%pat=fox_\([0-9]+\)' \
          -v '%rep=\1_xof' @"$here/bench/$jmf.jmf" >/dev/null; } 2>&1 |
        tail -n 1 | awk '{ printf "%s %.2f\n", $1, $2 + $3 }' >>"$work/$side"
    done
  done
  for side in a b; do
    printf '%-14s %-40s wall %5s s  cpu %5s s\n' "$jmf" "${!side}" \
      "$(cut -d' ' -f1 "$work/$side" | median)" "$(cut -d' ' -f2 "$work/$side" | median)"
  done
done
