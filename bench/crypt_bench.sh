#!/usr/bin/env bash
# Opens and saves a generated 1,000,000-line file (61 MB) in clear, in the
# legacy cipher and in the sealed format, and times one Argon2id key
# derivation; see crypt_bench.cc.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-5}
work=${TMPDIR:-/tmp}/jo-crypt-bench
mkdir -p "$work"
build="$here/build-bench"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$build" bench_crypt_bench >/dev/null
in="$work/big.txt"
if [ ! -f "$in" ]; then
  awk 'BEGIN { for (i = 1; i <= 1000000; i++) printf "%07d the quick brown fox jumps over the lazy dog %09d\n", i, i * 7919 }' >"$in"
fi
"$build/bench/bench_crypt_bench" "$in" "$work" "$runs"
