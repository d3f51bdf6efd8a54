#!/usr/bin/env bash
# Builds the regular-expression fuzz target with clang's libFuzzer and runs it
# for a bounded time: tests/fuzz/run_fuzz.sh [SECONDS] [BUILD_DIR].
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-60}
out=${2:-$here/build-fuzz}
cxx=${CLANGXX:-clang++}
if ! command -v "$cxx" >/dev/null; then echo "SKIP: $cxx is not installed"; exit 0; fi
mkdir -p "$out/corpus"
cp -n "$here"/tests/fuzz/regex_corpus/* "$out/corpus/" 2>/dev/null || true
"$cxx" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$here/src" "$here/tests/fuzz/regex_fuzz.cc" "$here/src/search/regex_compile.cc" \
  "$here/src/search/regex_match.cc" "$here/src/core/char_tables.cc" -o "$out/regex_fuzz"
"$out/regex_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$out/" \
  "$out/corpus" 2>&1 | tail -n 25
