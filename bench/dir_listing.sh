#!/usr/bin/env bash
# Finding a directory of 10,000 files in jo's piped mode (the whole run:
# start-up, the listing, exit). Usage: bench/dir_listing.sh [path/to/jo] [runs]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
jo=$(realpath "${1:-$here/../build/jo}")
runs=${2:-5}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/many"
(cd "$dir/many" && for i in $(seq 10000); do : > "f$i"; done)
printf 'find-file "%s/many/"\nend-of-buffer\n-1 ml-write $window-line\n' "$dir" > "$dir/list.jmf"
for i in $(seq "$runs"); do
  s=$(date +%s.%N)
  out=$("$jo" -p @"$dir/list.jmf")
  e=$(date +%s.%N)
  [[ $out == 10006 ]] || { echo "unexpected: $out"; exit 1; }
  echo "run $i: $(echo "$e - $s" | bc) s"
done
