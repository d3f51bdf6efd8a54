#!/usr/bin/env bash
# Builds jo and ku and runs every test of both builds; then the unit tests,
# editing cases and macro cases of the full build again under
# AddressSanitizer and UndefinedBehaviorSanitizer; then the two fuzzers for
# a bounded time. Prints one line per build step and test group; whatever
# fails is shown in full.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/deps.sh" test
jobs=${JO_JOBS:-$(nproc 2>/dev/null || echo 2)}
fuzz_seconds=${JO_FUZZ_SECONDS:-30}
step=$here/scripts/progress.sh
start=$SECONDS

# ctest without its "Start" lines: one line per test, the output of a failed
# test, the summary.
run_ctest() {
  local dir=$1
  shift
  (cd "$dir" && ctest --output-on-failure "$@") | awk '!/^ *Start +[0-9]+: |^Test project |^$/ { print; fflush() }'
}

# The include-layer order of docs/LAYERS.md: first, since it needs no build.
if layers=$(python3 "$here/scripts/check_layers.py" "$here"); then
  echo "${layers##*$'\n'}"
else
  echo "$layers"
  exit 1
fi
"$step" -q "configure build" cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DJO_TESTS=ON
"$step" "build" ninja -C "$here/build" -j"$jobs"
"$step" "text seal" "$here/scripts/check_text_seal.sh" "$here"
echo "tests (build):"
run_ctest "$here/build" -j"$jobs"

"$step" -q "configure build-asan" cmake -S "$here" -B "$here/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DJO_SANITIZE=ON
"$step" "build-asan" ninja -C "$here/build-asan" -j"$jobs" jo unit_tests_full case_runner_full macro_runner_full thunk16_test hunspell_convert
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
echo "tests under ASan/UBSan (build-asan):"
run_ctest "$here/build-asan" -j"$jobs" -R '^(unit_full|cases_full|macro_full|macro_driver_full|thunk16)$'
unset ASAN_OPTIONS UBSAN_OPTIONS

"$here/tests/fuzz/run_fuzz.sh" "$fuzz_seconds" "$here/build-fuzz-regex"
"$here/tests/macro/fuzz/run_fuzz.sh" "$fuzz_seconds"
echo "all tests passed in $((SECONDS - start)) s"
