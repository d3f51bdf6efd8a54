#!/usr/bin/env bash
# Times bench/macro_loop.jmf (1,000,000 passes of set-variable %i &add %i 1)
# in jo's piped mode. Usage: bench/macro_loop.sh [path/to/jo] [runs]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
jo=$(realpath "${1:-$here/../build/jo}")
runs=${2:-3}
cd "$here"
for i in $(seq "$runs"); do
  start=$(date +%s.%N)
  out=$("$jo" -p @macro_loop.jmf)
  end=$(date +%s.%N)
  [ "$out" = 1000000 ] || { echo "unexpected output: $out"; exit 1; }
  echo "run $i: $(echo "$end - $start" | bc) s"
done
# Measured on the development machine (2 cores, RelWithDebInfo build):
# about 0.95 s per run.
