#!/usr/bin/env bash
# Builds Jotter if needed and starts it: ./run.sh [options] [files]
# The first run configures and builds jo and ku (about a minute on 8 cores)
# and shows its progress; later runs start the editor at once.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
step=$here/scripts/progress.sh
"$here/scripts/deps.sh" build
if [[ ! -f $here/build/build.ninja ]]; then
  echo "First run: building jo and ku in build/ ..." >&2
  # The tests need GoogleTest; the editor alone does not.
  tests=OFF
  [[ -e /usr/include/gtest/gtest.h ]] && tests=ON
  "$step" -q "configure" cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DJO_TESTS=$tests >&2
fi
"$step" -n "build" ninja -C "$here/build" ${JO_JOBS:+-j"$JO_JOBS"} jo ku >&2
exec "$here/build/jo" "$@"
