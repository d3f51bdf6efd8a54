#!/usr/bin/env bash
# Piped runs of jo (-p): what a failing start-up file says on standard error
# and the exit code, exit commands choosing the code, command-wait taking
# its time, and standard input read into *stdin*.
set -u
build=$(cd "$1" && pwd)
jo=$build/jo
pass=0 fail=0
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1

# run NAME CODE STDERR MACRO: MACRO is the start-up file; standard error must
# be STDERR exactly, with FILE standing for the file's full name.
run() {
  local name=$1 code=$2 want=$3 body=$4
  printf '%b\n' "$body" > t.jmf
  local got rc
  got=$("$jo" -p @t.jmf 2>&1 >/dev/null </dev/null); rc=$?
  want=${want//FILE/$dir/t.jmf}
  if [[ $rc == "$code" && $got == "$want" ]]; then pass=$((pass+1)); else
    fail=$((fail+1)); printf 'FAIL %s\n  code %s (want %s)\n  got:  %q\n  want: %q\n' "$name" "$rc" "$code" "$got" "$want"; fi
}

run "a run that works" 0 "" 'set-variable %a 1'
run "a failing command" 1 'FILE:2: [No such command "no-such-command"]' 'set-variable %a 1\nno-such-command'
run "a failing line stops the file" 1 'FILE:1: [end of buffer]' 'forward-char\n-2 ml-write "not reached"'
run "a failure without a message" 1 'FILE:1: "!abort" failed' '!abort'
run "a failure inside a macro" 1 'inner:1: [top of buffer]
FILE:4: from "inner"' 'define-macro inner\n  backward-char\n!emacro\ninner'
run "a forced failure is no failure" 0 "" '!force backward-char'
run "a bad argument" 1 'FILE:1: [Unknown function &nosuch]' 'insert-string &nosuch 1'
run "an exit command chooses the code" 3 "" '4 exit-jotter 3\nno-such-command'
run "exit after a forced failure" 0 "" '!force backward-char\nexit-jotter'
run "nothing runs after exit" 0 "" 'exit-jotter\n-2 ml-write "not reached"'
run "the start-up command fails" 1 'start-up:1: [top of buffer]' 'define-macro start-up\n  backward-char\n!emacro'

got=$("$jo" -p @no-such-file 2>&1 >/dev/null </dev/null); rc=$?
if [[ $rc == 1 && $got == "$jo: [Failed to load file no-such-file]" ]]; then pass=$((pass+1)); else
  fail=$((fail+1)); printf 'FAIL a missing start-up file: code %s, %q\n' "$rc" "$got"; fi

# command-wait waits in a piped run too.
printf '300 command-wait\n' > wait.jmf
t0=$(date +%s%N); "$jo" -p @wait.jmf </dev/null; t1=$(date +%s%N)
ms=$(( (t1 - t0) / 1000000 ))
if (( ms >= 290 && ms < 5000 )); then pass=$((pass+1)); else fail=$((fail+1)); echo "FAIL command-wait took ${ms} ms"; fi

# Standard input fills *stdin*; -s searches the next file after it loads.
printf 'define-macro start-up\n  find-buffer "*stdin*"\n  end-of-buffer\n  -1 ml-write &cat "lines " $window-line\n!emacro\n' > stdin.jmf
got=$(seq 5 | "$jo" -p - @stdin.jmf 2>&1)
if [[ $got == "lines 6" ]]; then pass=$((pass+1)); else fail=$((fail+1)); echo "FAIL standard input: $got"; fi
printf 'one\ntwo\nthree needle\nfour\n' > text.txt
printf 'define-macro start-up\n  find-buffer "text.txt"\n  -1 ml-write &cat $window-line &cat ":" $window-col\n!emacro\n' > search.jmf
got=$("$jo" -p @search.jmf -s needle text.txt 2>&1 </dev/null)
if [[ $got == "3:12" ]]; then pass=$((pass+1)); else fail=$((fail+1)); echo "FAIL -s: $got"; fi
got=$("$jo" -p @search.jmf -s nowhere text.txt 2>&1 </dev/null)
if [[ $got == "1:0" ]]; then pass=$((pass+1)); else fail=$((fail+1)); echo "FAIL -s not found: $got"; fi

# $temp-name: an empty TMPDIR is unset, a missing one is an error, and the
# files are gone after exit unless the macro moved them away.
printf -- '-1 ml-write $temp-name\n' > temp.jmf
got=$(TMPDIR= "$jo" -p @temp.jmf 2>&1 </dev/null)
if [[ $got == /tmp/jo* && ! -e $got ]]; then pass=$((pass+1)); else fail=$((fail+1)); echo "FAIL empty TMPDIR: $got"; fi
got=$(TMPDIR=$dir/none "$jo" -p @temp.jmf 2>&1 </dev/null); rc=$?
if [[ $rc == 1 && $got == "$dir/temp.jmf:1: [Cannot make a temporary file in $dir/none: No such file or directory]" ]]; then
  pass=$((pass+1)); else fail=$((fail+1)); echo "FAIL missing TMPDIR: $rc $got"; fi
mkdir -p tmp
printf 'set-variable %%a $temp-name\nset-variable %%b $temp-name\n0x40 file-op %%a "%s/kept"\n-1 ml-write %%b\n' "$dir" > temp2.jmf
got=$(TMPDIR=$dir/tmp "$jo" -p @temp2.jmf 2>&1 </dev/null)
if [[ $got == "$dir"/tmp/jo* && ! -e $got && -f $dir/kept && -z $(ls tmp) ]]; then pass=$((pass+1)); else
  fail=$((fail+1)); echo "FAIL temp files at exit: $got; $(ls tmp)"; fi

# An empty first element of JOPATH names no directory.
printf -- '-1 ml-write &cat $user-path &cat "|" $search-path\n' > path.jmf
got=$(JOPATH=":$dir" "$jo" -p @path.jmf 2>&1 </dev/null)
if [[ $got == "$dir/|$dir" ]]; then pass=$((pass+1)); else fail=$((fail+1)); echo "FAIL JOPATH: $got"; fi

echo "$pass passed, $fail failed"
[[ $fail == 0 ]]
