#!/usr/bin/env bash
# Builds the macro fuzzer with clang in build-fuzz/ and runs it for a bounded
# time. Usage: tests/macro/fuzz/run_fuzz.sh [seconds]
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
secs=${1:-60}
if ! command -v clang++ >/dev/null; then echo "macro fuzzer: SKIP: clang++ is not installed"; exit 0; fi
step=$root/scripts/progress.sh
"$step" -q "configure build-fuzz" cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=clang++ -DJO_FUZZ=ON
"$step" "build-fuzz" ninja -C "$root/build-fuzz" -j"${JO_JOBS:-8}" macro_fuzz
corpus="$root/build-fuzz/macro_corpus"
mkdir -p "$corpus"
cp "$root"/tests/macro/*.jmf "$root"/macros/*.jmf "$root"/tests/macro/fuzz/corpus/*.jmf "$corpus"/
source "$root/tests/fuzz/fuzz_summary.sh"
fuzz_run macro "$secs" "$root/build-fuzz/tests/macro_fuzz" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 \
  -max_len=4096 "$corpus"
