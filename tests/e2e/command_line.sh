#!/usr/bin/env bash
# The command line of jo and ku: help, version and the errors, with their
# texts and exit codes.
set -u
build=$1
pass=0 fail=0
check() {  # check NAME EXPECTED_CODE EXPECTED_STDERR_FILE_OR_TEXT -- command...
  local name=$1 code=$2 want=$3; shift 4
  local got rc
  got=$("$@" 2>&1 >/dev/null </dev/null); rc=$?
  if [[ $rc == "$code" && $got == "$want" ]]; then pass=$((pass+1)); else
    fail=$((fail+1)); printf 'FAIL %s\n  code %s (want %s)\n  got:  %q\n  want: %q\n' "$name" "$rc" "$code" "$got" "$want"; fi
}
os=$(uname -s | tr '[:upper:]' '[:lower:]')
check "jo -V" 0 "Jotter 06 - Date 2006/09/09 - $os" -- "$build/jo" -V
check "ku -V" 0 "Kubit 06 - Date 2006/09/09 - $os" -- "$build/ku" -V
usage=$("$build/jo" -h 2>&1); rc=$?
if [[ $rc == 0 && $usage == "Usage     : jo [options] [files]"* && $usage == *"-y      : Load next file as a reduced binary file" ]]; then pass=$((pass+1)); else fail=$((fail+1)); echo "FAIL jo -h"; fi
kusage=$("$build/ku" -h 2>&1)
if [[ $kusage == *"-a      : Enable auto-saving"* && $kusage != *"-p      :"* && $kusage == *"default is ku.jmf"* ]]; then pass=$((pass+1)); else fail=$((fail+1)); echo "FAIL ku -h"; fi
check "unknown option" 1 "$build/jo Error: Unknown option -q
Option -h gives further help" -- "$build/jo" -q
check "-l last" 1 "$build/jo Error: Argument expected with option -l
Option -h gives further help" -- "$build/jo" -l
check "+ alone" 1 "$build/jo Error: Argument expected with option +
Option -h gives further help" -- "$build/jo" +
check "-v without =" 1 "$build/jo Error: Mal-formed -v option" -- "$build/jo" -v foo
check "-v bad name" 1 "$build/jo Error: Cannot set variable [foo] from the command-line" -- "$build/jo" -v foo=1
check "ku has no -p" 1 "$build/ku Error: Unknown option -p
Option -h gives further help" -- "$build/ku" -p
# FIFOs and devices are refused at once, never opened or read (a timeout and
# a memory limit keep a regression from hanging or swamping the machine).
special=$(mktemp -d)
mkfifo "$special/fifo"
limited() { bash -c 'ulimit -v 4000000; exec timeout 10 "$@"' limited "$@"; }
check "a FIFO argument" 0 "[$special/fifo is a FIFO, not a file]" -- limited "$build/jo" -P "$special/fifo"
check "/dev/zero argument" 0 "[/dev/zero is a character device, not a file]" -- limited "$build/jo" -P /dev/zero
got=$(limited "$build/jo" -P - 2>&1 >/dev/null </dev/zero); rc=$?
if [[ $rc == 0 && $got == *"[stdin is a character device, not a file]" ]]; then pass=$((pass+1)); else
  fail=$((fail+1)); printf 'FAIL /dev/zero as standard input\n  code %s, got: %q\n' "$rc" "$got"; fi
rm -rf "$special"
echo "$pass passed, $fail failed"
[[ $fail == 0 ]]
