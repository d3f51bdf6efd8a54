#!/usr/bin/env bash
# Builds jo and ku and runs every test of both builds, then the unit tests
# and editing cases again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/deps.sh" test
jobs=$(nproc 2>/dev/null || echo 2)

echo "== build"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$here/build" -j"$jobs"
echo "== tests"
(cd "$here/build" && ctest --output-on-failure -j"$jobs")

echo "== sanitizers"
cmake -S "$here" -B "$here/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DJO_SANITIZE=ON >/dev/null
ninja -C "$here/build-asan" -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$here/build-asan" && ctest --output-on-failure -j"$jobs" -R '^(unit|cases|macro|thunk)')
echo "== all tests passed"
