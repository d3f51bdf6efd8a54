#!/usr/bin/env bash
# Makes sure the build and test tools are there: installs them with apt when
# running as root, otherwise says exactly what to install.
# Usage: scripts/deps.sh build|test
set -u
need=(cmake:cmake ninja:ninja-build g++:g++ pkg-config:pkg-config)
[[ ${1:-build} == test ]] && need+=(tmux:tmux groff:groff-base ctags:universal-ctags git:git)
missing=()
for pair in "${need[@]}"; do
  command -v "${pair%%:*}" >/dev/null 2>&1 || missing+=("${pair#*:}")
done
# File encryption links the crypto library.
[[ -e /usr/include/sodium.h ]] || missing+=(libsodium-dev)
# Character widths and grapheme clusters of UTF-8 text.
[[ -e /usr/include/utf8proc.h ]] || missing+=(libutf8proc-dev)
if [[ ${1:-build} == test ]]; then
  [[ -e /usr/include/gtest/gtest.h ]] || missing+=(libgtest-dev)
  # The English dictionary is converted from these; the build goes on without them.
  [[ -e /usr/share/hunspell/en_US.dic ]] || missing+=(hunspell-en-us)
  # The fuzzers want clang with its libFuzzer runtime; without them they are skipped.
  if [[ $(id -u) == 0 ]] && command -v apt-get >/dev/null 2>&1; then
    command -v clang++ >/dev/null 2>&1 || missing+=(clang)
    compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null || missing+=(libclang-rt-dev)
  fi
fi
# The print drivers' output is checked in a headless browser (HTML) and in
# ghostscript (PostScript); without them those checks are skipped, so a
# failed install does not stop the tests.
optional=()
if [[ ${1:-build} == test ]]; then
  command -v chromium >/dev/null 2>&1 || optional+=(chromium)
  command -v gs >/dev/null 2>&1 || optional+=(ghostscript)
fi
if [[ ${#optional[@]} != 0 ]]; then
  if [[ $(id -u) == 0 ]] && command -v apt-get >/dev/null 2>&1; then
    { apt-get update -qq >/dev/null 2>&1; DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${optional[@]}" >/dev/null 2>&1; } ||
      echo "could not install ${optional[*]}: the print checks that need them will be skipped" >&2
  else
    echo "not installed: ${optional[*]} (sudo apt-get install ${optional[*]}): the print checks that need them will be skipped" >&2
  fi
fi
[[ ${#missing[@]} == 0 ]] && exit 0
if [[ $(id -u) == 0 ]] && command -v apt-get >/dev/null 2>&1; then
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >/dev/null && apt-get install -y -qq "${missing[@]}" >/dev/null && exit 0
  echo "apt-get could not install: ${missing[*]}" >&2
  exit 1
fi
echo "Missing build tools. Install them with:" >&2
echo "  sudo apt-get install ${missing[*]}" >&2
exit 1
