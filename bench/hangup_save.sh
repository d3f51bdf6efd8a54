#!/usr/bin/env bash
# How long jo takes to save every changed buffer and leave when its terminal
# closes: three buffers of LINES pasted lines each in a private tmux server,
# the server killed, the time until jo has exited. Median of RUNS runs.
# bench/hangup_save.sh [BUILD]   (LINES=5000 RUNS=5 by default)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build}")
lines=${LINES:-5000} runs=${RUNS:-5}
work=$(mktemp -d)
sock="jo-bench-hangup-$$"
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
cat >"$work/run.sh" <<'SH'
trap '' HUP
"$@" </dev/tty &
wait $!
echo $? > jo.status
date +%s%N > jo.done
SH
for f in a b c; do seq -f "$f line %g" "$lines" >"$work/$f.pasted"; done
wait_for() { for ((i = 0; i < 600; i++)); do tmux -L "$sock" capture-pane -t b -p | grep -qF "$1" && return 0; sleep 0.05; done; return 1; }
times=()
for ((r = 0; r < runs; r++)); do
  rm -f "$work"/*.txt# "$work"/jo.status "$work"/jo.done
  tmux -L "$sock" -f /dev/null new-session -d -s b -x 80 -y 24 -c "$work" \
    "env TERM=xterm-256color HOME=$work bash $work/run.sh $build/jo a.txt b.txt c.txt"
  for f in a b c; do
    wait_for "$f.txt ("
    tmux -L "$sock" load-buffer "$work/$f.pasted"
    tmux -L "$sock" paste-buffer -p -t b
    wait_for "$f line $lines"
    tmux -L "$sock" send-keys -t b C-x x
  done
  start=$(date +%s%N)
  tmux -L "$sock" kill-server
  for ((i = 0; i < 2000; i++)); do [[ -s $work/jo.done ]] && break; sleep 0.01; done
  [[ $(cat "$work/jo.status") == 129 ]] || { echo "exit status $(cat "$work/jo.status")"; exit 1; }
  for f in a b c; do cmp -s "$work/$f.txt#" "$work/$f.pasted" || { echo "$f.txt# incomplete"; exit 1; }; done
  times+=($((($(cat "$work/jo.done") - start) / 1000000)))
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
echo "three buffers of $lines lines: saved and exited $median ms after the terminal closed (median of $runs)"
