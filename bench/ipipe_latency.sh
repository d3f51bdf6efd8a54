#!/usr/bin/env bash
# Key-to-screen latency in tmux while an interactive pipe floods its buffer:
# ipipe-shell-command runs the counting loop below into *icommand*, the user
# types in the other window, and each key's time from send-keys until the
# pane shows it is taken. The same without the pipe for comparison.
# Usage: bench/ipipe_latency.sh [path/to/jo] [keys]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
jo=$(realpath "${1:-$here/../build/jo}")
keys=${2:-40}
sock="jo-ipipe-bench-$$"
dir=$(mktemp -d)
t() { tmux -L "$sock" -f /dev/null "$@"; }
trap 't kill-server 2>/dev/null; sleep 0.2; rm -rf "$dir" 2>/dev/null || true' EXIT
now() { date +%s%N; }
# last_row PATTERN: waits until the message line matches (ten seconds at most).
last_row() {
  local i
  for ((i = 0; i < 500; i++)); do t capture-pane -t b -p | tail -1 | grep -q -- "$1" && return 0; sleep 0.02; done
  echo "timed out waiting for $1"; t capture-pane -t b -p; exit 1
}
# measure LABEL: types keys one at a time, printing median and worst in ms.
measure() {
  local typed="" all=() c i s e
  for ((i = 0; i < keys; i++)); do
    c=$(printf "\\$(printf %03o $((97 + i % 26)))")
    typed+=$c
    s=$(now)
    t send-keys -t b -l "$c"
    until t capture-pane -t b -p | grep -qF -- "Q$typed"; do :; done
    e=$(now)
    all+=($(((e - s) / 1000000)))
  done
  printf '%s\n' "${all[@]}" | sort -n | awk -v l="$1" '{ a[NR] = $1 } END { printf "%s: median %d ms, worst %d ms over %d keys\n", l, a[int((NR + 1) / 2)], a[NR], NR }'
}
start() {
  t kill-server 2>/dev/null || true
  sock="jo-ipipe-bench-$$-$1"
  rm -f "$dir"/notes.txt*  # the first session hung up leaves its auto-save
  printf 'Q\n' > "$dir/notes.txt"
  t new-session -d -s b -x 100 -y 40 -c "$dir" "env TERM=xterm-256color HOME=$dir $jo notes.txt"
  until t capture-pane -t b -p | grep -qF "notes.txt"; do sleep 0.05; done
  sleep 0.5  # the start-up file may still be binding keys
  t send-keys -t b C-e
}
start 1
measure "no pipe running"
start 2
t send-keys -t b Escape x
last_row "^Command"
t send-keys -t b -l "ipipe-shell-command"
last_row "ipipe-shell-command"
t send-keys -t b Enter
last_row "^Pipe"
t send-keys -t b -l 'sh -c '"'"'for i in $(seq 100000); do echo $i; done'"'"''
t send-keys -t b Enter
# Back to the file's window while the numbers pour in.
t send-keys -t b C-x o C-e
for ((w = 0; w < 200; w++)); do t capture-pane -t b -p | grep -qE "^[0-9]{3,}" && break; sleep 0.01; done
[[ $w -lt 200 ]] || { echo "the pipe did not start"; t capture-pane -t b -p; exit 1; }
measure "pipe filling *icommand*"
# The keys were typed while the pipe still ran.
if t capture-pane -t b -p | grep -qF "[Process"; then echo "(the pipe ended before the last key)"; fi
t capture-pane -t b -p | grep -E '^[0-9]+' | tail -1 | sed 's/^/last number on screen after the keys: /' 
