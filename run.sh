#!/usr/bin/env bash
# Builds Jotter if needed and starts it: ./run.sh [options] [files]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/deps.sh" build
if [[ ! -f $here/build/build.ninja ]]; then
  # The tests need GoogleTest; the editor alone does not.
  tests=OFF
  [[ -e /usr/include/gtest/gtest.h ]] && tests=ON
  cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DJO_TESTS=$tests >/dev/null
fi
ninja -C "$here/build" jo ku >/dev/null
exec "$here/build/jo" "$@"
