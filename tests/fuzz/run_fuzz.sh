#!/usr/bin/env bash
# Builds the regular-expression fuzz target with clang's libFuzzer in its own
# folder and runs it for a bounded time: tests/fuzz/run_fuzz.sh [SECONDS] [BUILD_DIR].
# Without clang++ or libFuzzer it prints a SKIP line and succeeds.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-60}
out=${2:-$here/build-fuzz-regex}
cxx=${CLANGXX:-clang++}
[[ $seconds =~ ^[0-9]+$ && $seconds -gt 0 ]] || { echo "usage: $0 [SECONDS] [BUILD_DIR]" >&2; exit 2; }
if ! command -v "$cxx" >/dev/null; then echo "regex fuzzer: SKIP: $cxx is not installed"; exit 0; fi
mkdir -p "$out/corpus"
probe=$out/probe.cc
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe"
if ! "$cxx" -fsanitize=fuzzer "$probe" -o "$out/probe" 2>/dev/null; then
  echo "regex fuzzer: SKIP: $cxx cannot link with libFuzzer"
  exit 0
fi
for f in "$here"/tests/fuzz/regex_corpus/*; do
  [[ -e $out/corpus/${f##*/} ]] || cp "$f" "$out/corpus/"
done
# Each source in parallel: the whole build takes seconds, not a configure.
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I"$here/src")
srcs=(tests/fuzz/regex_fuzz.cc src/search/regex_compile.cc src/search/regex_match.cc src/search/regex_literal.cc
  src/search/regex_wide.cc src/search/code_point_case.cc src/core/char_tables.cc src/core/text_encoding.cc src/core/utf8_boundary.cc)
pids=() objs=()
for s in "${srcs[@]}"; do
  o=$out/$(basename "$s" .cc).o
  objs+=("$o")
  timeout 300 "$cxx" "${flags[@]}" -c "$here/$s" -o "$o" & pids+=($!)
done
for p in "${pids[@]}"; do wait "$p"; done
"$cxx" "${flags[@]}" "${objs[@]}" -o "$out/regex_fuzz"
# libFuzzer stops itself after max_total_time; timeout catches a run that
# hangs past it.
source "$here/tests/fuzz/fuzz_summary.sh"
fuzz_run regex "$seconds" timeout $((seconds + 60)) "$out/regex_fuzz" -max_total_time="$seconds" -timeout=10 \
  -rss_limit_mb=2048 -artifact_prefix="$out/" "$out/corpus"
