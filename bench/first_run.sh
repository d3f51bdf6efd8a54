#!/usr/bin/env bash
# A first run on fresh clones: how long ./run.sh takes to configure and
# build jo and ku, how long the CI run (.ci/run, i.e. ./test.sh) takes, and
# how much disk each build tree uses.
# Usage: bench/first_run.sh [WORK_DIR]   (JO_JOBS caps the parallel jobs)
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$(mktemp -d)}
mkdir -p "$work"
git clone -q "$src" "$work/run"
git clone -q "$src" "$work/ci"
echo "jobs: ${JO_JOBS:-$(nproc) (all cores)}"

start=$SECONDS
(cd "$work/run" && ./run.sh -V 2>&1 | tail -n 1)
echo "first ./run.sh (configure, build jo and ku): $((SECONDS - start)) s"
du -sh "$work/run/build" | sed 's|\t.*/|  |'

start=$SECONDS
(cd "$work/ci" && bash .ci/run)
echo "first ./test.sh (.ci/run on a fresh clone): $((SECONDS - start)) s"
(cd "$work/ci" && du -shc build build-asan build-fuzz build-fuzz-regex)
