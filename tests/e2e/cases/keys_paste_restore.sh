# The terminal layer in a real terminal: arrow keys and a bracketed paste
# reach the editor, and the terminal is given back exactly as it was, both
# after a normal exit and after SIGTERM.
source "$(dirname "$0")/../lib.sh"
set -e
printf 'abc\ndef\n' > "$E2E_DIR/notes.txt"
# The wrapper records the tty modes before and after, and jo's pid.
cat > "$E2E_DIR/run.sh" <<SH
stty -g > before.txt
echo "shell text before"
"$JO_BUILD/jo" notes.txt </dev/tty &
echo \$! > jo.pid
wait \$!
echo "jo-status \$?"
stty -g > after.txt
SH

check_restored() {
  e2e_wait "jo-status $1" 10
  e2e_wait "__EXITED__" 5
  cmp -s "$E2E_DIR/before.txt" "$E2E_DIR/after.txt" || { echo "tty modes changed"; diff "$E2E_DIR/before.txt" "$E2E_DIR/after.txt"; exit 1; }
  # Back on the main screen: the shell's text is there, the editor's is gone.
  e2e_capture | grep -qF "shell text before" || { echo "main screen not restored"; e2e_capture; exit 1; }
  if e2e_capture | grep -qF " jo ("; then echo "editor screen left behind"; e2e_capture; exit 1; fi
}

# Arrows (asked what they are bound to), a paste and a normal exit.
e2e_start bash "$E2E_DIR/run.sh"
e2e_wait "def"
for k in "Down:down" "Left:left" "C-Up:C-up" "M-Right:A-right" "BTab:S-tab" "PageDown:page-down" "F5:f5"; do
  e2e_keys C-x ?
  e2e_keys "${k%%:*}"
  e2e_wait "Show binding: \"${k#*:}\""
done
e2e_keys C-x ? Escape
e2e_type "x"
e2e_wait "Show binding: \"esc x\""
# The arrows move the dot.
e2e_keys Down Right
e2e_type "X"
e2e_wait "dXef"
e2e_keys Home
e2e_tmux set-buffer -- $'pasted one\npasted\ttwo ('
e2e_tmux paste-buffer -p -t e2e
e2e_wait "pasted one"
e2e_wait "pasted  two (abc"
e2e_keys C-x C-c
e2e_wait "Save file"
e2e_type n
e2e_wait "leave anyway"
e2e_type y
check_restored 0
e2e_tmux kill-server

# SIGTERM while a buffer is changed: the terminal still comes back.
rm -f "$E2E_DIR/before.txt" "$E2E_DIR/after.txt"
E2E_SOCKET="$E2E_SOCKET-term"
e2e_start bash "$E2E_DIR/run.sh"
e2e_wait "def"
e2e_type "changed "
e2e_wait "changed abc"
kill -TERM "$(cat "$E2E_DIR/jo.pid")"
check_restored 143
# ... and the changed buffer was auto-saved first.
grep -qF "changed abc" "$E2E_DIR/notes.txt#" || { echo "no auto-save after SIGTERM"; ls -la "$E2E_DIR"; exit 1; }
rm -f "$E2E_DIR/notes.txt#"
e2e_tmux kill-server

# A crash (SIGSEGV) puts the terminal back before the process dies.
rm -f "$E2E_DIR/before.txt" "$E2E_DIR/after.txt"
E2E_SOCKET="$E2E_SOCKET-segv"
e2e_start bash "$E2E_DIR/run.sh"
e2e_wait "def"
kill -SEGV "$(cat "$E2E_DIR/jo.pid")"
check_restored 139
