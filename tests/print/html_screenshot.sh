#!/usr/bin/env bash
# Prints tests/print/hello.c with the shipped HTML driver through "jo -p",
# opens the page in headless chromium with a fixed font size and line height,
# and checks in the screenshot that the keyword colour is where the keywords
# are. Skipped (exit 77) when chromium is not installed.
set -u
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
macros=$(cd "$here/../../macros" && pwd)
browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ]; then
  echo "SKIP: chromium is not installed (scripts/deps.sh test installs it)"
  exit 77
fi
work=$(mktemp -d /tmp/jo-print-html-XXXXXX)
chmod 755 "$work"
trap '[ -n "${KEEP:-}" ] && cp "$work/shot.png" "$KEEP"; rm -rf "$work"' EXIT
cp "$here/hello.c" "$here/print_driver.jmf" "$work/"
cd "$work" || exit 1
JOPATH="$macros" HOME="$work" timeout 20 "$build/jo" -p -v "%print-driver=html" -v "%source=hello.c" \
  -v "%print-dest=file" -v "%print-file=$work/hello.html" @print_driver.jmf
if [ ! -s hello.html ]; then
  echo "FAIL: jo did not print hello.html"
  exit 1
fi
# The test's own frame: every line exactly 24 pixels high from the top.
sed 's|</style>|pre{font:20px/24px monospace !important}body{margin:0 !important}</style>|' hello.html >page.html
chmod 644 page.html
args=(--headless --disable-gpu --hide-scrollbars --force-device-scale-factor=1 --window-size=1000,400
  --user-data-dir="$work/profile" --screenshot="$work/shot.png" "file://$work/page.html")
if [ "$(id -u)" = 0 ]; then args=(--no-sandbox "${args[@]}"); fi
HOME="$work" timeout 30 "$browser" "${args[@]}" >"$work/log" 2>&1
if [ ! -s "$work/shot.png" ]; then
  echo "FAIL: chromium made no screenshot"
  tail -5 "$work/log"
  exit 1
fi
if python3 "$here/keyword_bands.py" "$work/shot.png" 24; then
  echo "1 passed, 0 failed"
else
  echo "0 passed, 1 failed"
  exit 1
fi
