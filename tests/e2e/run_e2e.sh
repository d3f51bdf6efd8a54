#!/usr/bin/env bash
# Runs every tests/e2e/*.e2e.sh case against the real programs in tmux.
set -u
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v tmux >/dev/null; then echo "SKIP: tmux is not installed (apt-get install tmux)"; exit 77; fi
pass=0 fail=0
for t in "$here"/cases/*.sh; do
  [[ -e $t ]] || continue
  if out=$(JO_BUILD=$build bash "$t" 2>&1); then pass=$((pass+1)); else fail=$((fail+1)); printf 'FAIL %s\n%s\n' "$(basename "$t")" "$out"; fi
done
echo "$pass passed, $fail failed"
[[ $fail == 0 ]]
