#!/usr/bin/env bash
# Builds and runs bench/keystroke_bytes.cc against a build's core library.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
ninja -C "$build" jocore_full >/dev/null
out=$(mktemp -d)
c++ -std=c++20 -O2 -I"$here/src" -I"$build/gen/full" "$here/bench/keystroke_bytes.cc" "$build/libjocore_full.a" -o "$out/keystroke_bytes"
"$out/keystroke_bytes"
rm -rf "$out"
