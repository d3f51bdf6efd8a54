#!/usr/bin/env bash
# Runs every tests/macro/*.jmf file with "jo -p @file" and adds up the
# "N passed, N failed" line each one ends with. A file that ends without its
# summary line counts as failed.
set -u
prog=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
dir=$(cd "$(dirname "$0")" && pwd)
pass=0
fail=0
cd "$dir" || exit 1
for f in *.jmf; do
  out=$(timeout 60 "$prog" -p "@$f" 2>&1)
  rc=$?
  last=$(printf '%s\n' "$out" | tail -n 1)
  if [[ $rc -eq 0 && $last =~ ^([0-9]+)\ passed,\ ([0-9]+)\ failed$ ]]; then
    pass=$((pass + BASH_REMATCH[1]))
    fail=$((fail + BASH_REMATCH[2]))
    printf '%s\n' "$out" | grep '^FAIL' | sed "s|^|$f: |"
  else
    fail=$((fail + 1))
    echo "$f: did not finish (exit $rc)"
    printf '%s\n' "$out" | sed "s|^|  |"
  fi
done
echo "$pass passed, $fail failed"
[ "$fail" -eq 0 ]
