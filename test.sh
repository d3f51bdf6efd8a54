#!/usr/bin/env bash
# Builds jo and ku and runs every test of both builds; then the unit tests,
# editing cases and macro cases of the full build again under
# AddressSanitizer and UndefinedBehaviorSanitizer; then the two fuzzers for
# a bounded time.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/deps.sh" test
jobs=$(nproc 2>/dev/null || echo 2)
fuzz_seconds=${JO_FUZZ_SECONDS:-30}

echo "== build"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DJO_TESTS=ON >/dev/null
ninja -C "$here/build" -j"$jobs"
echo "== tests"
(cd "$here/build" && ctest --output-on-failure -j"$jobs")

echo "== sanitizers"
cmake -S "$here" -B "$here/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DJO_SANITIZE=ON >/dev/null
ninja -C "$here/build-asan" -j"$jobs" jo unit_tests_full case_runner_full macro_runner_full thunk16_test
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$here/build-asan" && ctest --output-on-failure -j"$jobs" -R '^(unit_full|cases_full|macro_full|macro_driver_full|thunk16)$')
unset ASAN_OPTIONS UBSAN_OPTIONS

echo "== fuzzers (${fuzz_seconds}s each)"
"$here/tests/fuzz/run_fuzz.sh" "$fuzz_seconds" "$here/build-fuzz-regex"
"$here/tests/macro/fuzz/run_fuzz.sh" "$fuzz_seconds"
echo "== all tests passed"
