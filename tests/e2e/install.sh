#!/usr/bin/env bash
# cmake --install into a temporary prefix, then the installed programs run
# from an unrelated directory: each must find its start-up file through its
# own directory, and a copy of the same program outside the prefix must not
# (so the check can tell). The man pages render cleanly and document every
# option that -h lists. Usage: install.sh BUILD_DIR
set -u
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

if ! out=$(cmake --install "$build" --prefix "$prefix" 2>&1); then
  echo "$out"
  echo "FAIL: cmake --install"
  exit 1
fi
for f in bin/jo bin/ku share/jotter/macros/jo.jmf share/jotter/macros/ku.jmf share/jotter/macros/jocommon.jmf share/jotter/macros/jo.jhf share/man/man1/jo.1 share/man/man1/ku.1; do
  [[ -f $prefix/$f ]] || fail "not installed: $f"
done
lib=$(find "$prefix" -name libjothnk16.so | head -n 1)
if [[ -z $lib ]]; then
  fail "not installed: libjothnk16.so"
elif ! nm -D --defined-only "$lib" | grep -q ' UTPROC$'; then
  fail "$lib does not export UTPROC"
fi

# A clean user: no ~/.jotter, no search-path settings from the caller.
mkdir -p "$tmp/home" "$tmp/elsewhere" "$tmp/copy/bin"
cp "$prefix/bin/jo" "$prefix/bin/ku" "$tmp/copy/bin/"
clean_env=(env -u JOPATH -u JOUSERPATH -u JOINSTALLPATH HOME="$tmp/home")

# jo: the installed start-up file runs (it is made to say so) and the
# search path is the installed one.
printf '%s\n' '-1 ml-write &cat "installed start-up ran; path " $search-path' >>"$prefix/share/jotter/macros/jo.jmf"
out=$(cd "$tmp/elsewhere" && "${clean_env[@]}" "$prefix/bin/jo" -p 2>"$tmp/err")
rc=$?
[[ $rc == 0 && ! -s $tmp/err ]] || fail "installed jo -p: exit $rc, stderr: $(cat "$tmp/err")"
[[ $out == "installed start-up ran; path "*"$prefix/share/jotter/macros"* ]] || fail "installed jo -p printed: $out"
[[ $out != *"$build"* && $out != *"${here%/tests/e2e}/macros"* ]] || fail "installed jo searches the build or source tree: $out"
out=$(cd "$tmp/elsewhere" && "${clean_env[@]}" "$tmp/copy/bin/jo" -p 2>&1)
[[ $out == *"[Failed to load file jo]"* ]] || fail "a jo outside the prefix found a start-up file: $out"
# The files the start-up file runs come from the install, not from the
# directory the editor starts in.
mkdir -p "$tmp/planted"
for part in jocommon josetup jomenu; do
  printf '%s\n' "-1 ml-write \"planted $part ran\"" >"$tmp/planted/$part.jmf"
done
out=$(cd "$tmp/planted" && "${clean_env[@]}" "$prefix/bin/jo" -p 2>&1)
[[ $out != *planted* && $out == "installed start-up ran"* ]] || fail "installed jo -p ran files of the current directory: $out"

# ku has no piped mode: its message line says whether the start-up file loaded.
if command -v tmux >/dev/null; then
  for prog in "$prefix/bin/ku" "$tmp/copy/bin/ku"; do
    sock="jo-install-$$-$RANDOM"
    tmux -L "$sock" -f /dev/null new-session -d -x 80 -y 24 -c "$tmp/elsewhere" \
      "env -u JOPATH -u JOUSERPATH -u JOINSTALLPATH TERM=xterm-256color HOME=$tmp/home $prog; sleep 30"
    pane=""
    for ((i = 0; i < 200; i++)); do
      pane=$(tmux -L "$sock" capture-pane -p 2>/dev/null)
      [[ $pane == *" ku ("* ]] && break
      sleep 0.05
    done
    tmux -L "$sock" kill-server 2>/dev/null
    [[ $pane == *" ku ("* ]] || fail "$prog did not start: $pane"
    if [[ $prog == "$prefix/bin/ku" ]]; then
      [[ $pane != *"Failed to load"* ]] || fail "installed ku did not find ku.jmf: $pane"
    else
      [[ $pane == *"[Failed to load file ku]"* ]] || fail "a ku outside the prefix found a start-up file"
    fi
  done
else
  echo "ku: skipped (tmux is not installed)"
fi

# The man pages: no groff warnings, and every option of the usage text.
if command -v groff >/dev/null; then
  for prog in jo ku; do
    page=$prefix/share/man/man1/$prog.1
    warn=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
    [[ -z $warn ]] || fail "$prog.1: $warn"
    text=$(groff -man -Tutf8 -P-cbou "$page" 2>/dev/null)
    while read -r opt; do
      want="^ +$opt([^A-Za-z]|\$)"
      [[ $opt == @ ]] && want="^ +@[a-z]"
      grep -qE -- "$want" <<<"$text" || fail "$prog.1 does not describe $opt"
    done < <("$prefix/bin/$prog" -h 2>&1 | sed -nE 's/^  (-[A-Za-z]?|@)[^ :]*.*/\1/p' | sort -u)
    for section in OPTIONS FILES ENVIRONMENT "EXIT STATUS"; do
      grep -q "^$section" <<<"$text" || fail "$prog.1 has no $section section"
    done
  done
else
  echo "man pages: skipped (groff is not installed)"
fi
[[ $fails == 0 ]] && echo "install: passed"
[[ $fails == 0 ]]
