#!/usr/bin/env bash
# Prints tests/print/hello.c with every shipped driver through "jo -p" and
# compares each output with its expected file byte for byte. The editor
# runs in a folder holding a print.jmf of its own, which must never run; the
# PostScript must run in ghostscript when that is installed.
# With --update the expected files are written instead.
set -u
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
macros=$(cd "$here/../../macros" && pwd)
update=${2:-}
work=$(mktemp -d /tmp/jo-print-drivers-XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$here/hello.c" "$here/print_driver.jmf" "$work/"
printf 'set-registry "/print/setup" "1"\nshell-command "touch planted-ran"\n' >"$work/print.jmf"
cd "$work" || exit 1
pass=0
fail=0
for driver in plain ansi html ps; do
  out="$work/hello.$driver"
  JOPATH="$macros" HOME="$work" timeout 20 "$build/jo" -p -v "%print-driver=$driver" -v "%source=hello.c" \
    -v "%print-dest=file" -v "%print-file=$out" @print_driver.jmf >"$work/log" 2>&1
  rc=$?
  want="$here/expected/hello.$driver"
  if [ -n "$update" ]; then
    cp "$out" "$want"
    continue
  fi
  if [ $rc -eq 0 ] && cmp -s "$out" "$want"; then
    pass=$((pass + 1))
  else
    fail=$((fail + 1))
    echo "FAIL $driver (exit $rc)"
    cat "$work/log"
    [ -f "$out" ] && diff <(cat -v "$want") <(cat -v "$out") | head -20
  fi
done
# The other destinations of the shipped print.jmf: the print buffer (its
# lines saved), and a print command given a temporary file that then goes.
mkdir -m 700 "$work/tmp"
check() {  # check NAME WANT GOT: one comparison
  if cmp -s "$2" "$3"; then
    pass=$((pass + 1))
  else
    fail=$((fail + 1))
    echo "FAIL $1"
    cat "$work/log"
  fi
}
if [ -z "$update" ]; then
  JOPATH="$macros" HOME="$work" timeout 20 "$build/jo" -p -v "%print-driver=plain" -v "%source=hello.c" \
    -v "%print-dest=buffer" -v "%print-file=$work/buffer.plain" @print_driver.jmf >"$work/log" 2>&1
  # The buffer holds the form feed on a line of its own, saved with a line end.
  check "plain into *printer*" <(cat "$here/expected/hello.plain"; echo) "$work/buffer.plain"
  TMPDIR="$work/tmp" JOPATH="$macros" HOME="$work" timeout 20 "$build/jo" -p -v "%print-driver=plain" \
    -v "%source=hello.c" -v "%print-dest=command" -v "%print-command=cp %f $work/command.plain" \
    @print_driver.jmf >"$work/log" 2>&1
  check "plain through a print command" "$here/expected/hello.plain" "$work/command.plain"
  if [ -n "$(ls -A "$work/tmp")" ]; then
    fail=$((fail + 1))
    echo "FAIL the spool file was left behind: $(ls -A "$work/tmp")"
  fi
fi
# The PostScript runs without an error in a PostScript interpreter, when one
# is installed.
if command -v gs >/dev/null 2>&1 && [ -z "$update" ]; then
  if gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=nullpage "$work/hello.ps" >"$work/gs.log" 2>&1 && [ ! -s "$work/gs.log" ]; then
    pass=$((pass + 1))
  else
    fail=$((fail + 1))
    echo "FAIL gs could not run the PostScript output"
    head -5 "$work/gs.log"
  fi
else
  echo "gs is not installed: the PostScript output is compared, not run"
fi
if [ -e "$work/planted-ran" ]; then
  fail=$((fail + 1))
  echo "FAIL the print.jmf of the current folder ran"
else
  pass=$((pass + 1))
fi
echo "$pass passed, $fail failed"
[ "$fail" -eq 0 ]
