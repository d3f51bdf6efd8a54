#!/usr/bin/env bash
# Start-up to first screen: jo in piped mode (ku has no piped mode), and jo drawing its first screen
# in a real terminal (tmux), timed with hyperfine when present, else with
# /usr/bin/time over repeated runs.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
runs=${RUNS:-20}
echo "== piped (-p), $runs runs"
if command -v hyperfine >/dev/null; then
  hyperfine -N --warmup 3 --runs "$runs" "$build/jo -p"
else
  for prog in jo; do
    start=$(date +%s%N)
    for ((i = 0; i < runs; i++)); do "$build/$prog" -p </dev/null >/dev/null 2>&1; done
    end=$(date +%s%N)
    echo "$prog -p: $(( (end - start) / runs / 1000 )) us per run"
  done
  /usr/bin/time -v "$build/jo" -p 2>&1 >/dev/null | grep -E "Maximum resident|Elapsed" || true
fi
echo "== first screen in tmux"
sock="jo-bench-$$"
total=0
for ((i = 0; i < 5; i++)); do
  start=$(date +%s%N)
  tmux -L "$sock" -f /dev/null new-session -d -x 80 -y 24 "$build/jo"
  until tmux -L "$sock" capture-pane -p | grep -q '\*scratch\*'; do sleep 0.005; done
  end=$(date +%s%N)
  tmux -L "$sock" kill-server
  total=$((total + end - start))
done
echo "jo first screen (tmux, incl. tmux start): $((total / 5 / 1000000)) ms average of 5"
if [[ -x $build/bench/bench_startup_virtual ]]; then
  echo "== in-memory terminal"
  "$build/bench/bench_startup_virtual" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "median|mean"
fi
