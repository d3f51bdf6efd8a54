#!/usr/bin/env bash
# First screen of a 100-line file in tmux: jo (and a second jo build given as
# BASE) beside vim when installed, runs interleaved; median [min..max] ms from
# starting the pane to the file's last visible line being on the screen.
# "floor" is head printing the same lines: what tmux and the polling cost
# whatever the program, so no editor can measure below it.
# bench/first_screen.sh [BUILD_DIR] [BASE_BUILD_DIR]   RUNS=15
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build}")
base=${2:+$(realpath "$2")}
runs=${RUNS:-15}
work=$(mktemp -d)
sock="jo-first-$$"
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
for i in $(seq 100); do printf 'line %03d of the first screen file\n' "$i"; done >"$work/f.txt"
progs=("floor:head -n 20 $work/f.txt; exec sleep 600" "new:$build/jo $work/f.txt")
[[ -n $base ]] && progs+=("base:$base/jo $work/f.txt")
command -v vim >/dev/null && progs+=("vim:vim -u NONE -i NONE $work/f.txt")
tmux -L "$sock" -f /dev/null new-session -d -s bench -x 80 -y 24 "sleep 600"
for ((r = 0; r < runs; r++)); do
  for p in "${progs[@]}"; do
    n=${p%%:*} cmd=${p#*:}
    s=$(date +%s%N)
    tmux -L "$sock" new-window -d -t bench:9 "$cmd"
    until tmux -L "$sock" capture-pane -p -t bench:9 2>/dev/null | grep -q 'line 020 of'; do sleep 0.002; done
    e=$(date +%s%N)
    tmux -L "$sock" kill-window -t bench:9
    echo $(( (e - s) / 100000 )) >>"$work/r.$n"
  done
done
for p in "${progs[@]}"; do
  n=${p%%:*}
  sort -n "$work/r.$n" | awk -v n="$n" '{ t[NR] = $1 / 10 } END { printf "%-6s %6.1f ms [%.1f..%.1f]\n", n, t[int((NR + 1) / 2)], t[1], t[NR] }'
done
