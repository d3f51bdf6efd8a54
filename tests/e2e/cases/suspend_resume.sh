# Stopped from outside (SIGTSTP) jo gives the terminal back to the shell;
# "fg" brings it back with its screen redrawn, and the exit leaves the
# terminal as it was found.
source "$(dirname "$0")/../lib.sh"
set -e
printf 'abc\ndef\n' > "$E2E_DIR/notes.txt"
e2e_tmux new-session -d -s e2e -x "$E2E_COLS" -y "$E2E_ROWS" -c "$E2E_DIR" \
  "env -i PATH=/usr/bin:/bin TERM=xterm-256color HOME=$E2E_DIR HISTFILE=/dev/null PS1='sh\$ ' bash --norc --noprofile -i"
e2e_wait 'sh$'
e2e_type "stty -g > before.txt; $JO_BUILD/jo notes.txt; stty -g > after.txt; echo done-\$?"
e2e_keys Enter
e2e_wait " jo ("
shell=$(e2e_tmux display -p -t e2e '#{pane_pid}')
jo=$(ps -o pid= --ppid "$shell" | tr -d ' ')
kill -TSTP "$jo"
e2e_wait "Stopped"
e2e_type "stty -g > stopped.txt; fg"
e2e_keys Enter
e2e_wait " jo ("
e2e_wait "def"
# The screen can be back before raw mode is; C-c in cooked mode would be SIGINT.
tty=$(e2e_tmux display -p -t e2e '#{pane_tty}')
for ((i = 0; i < 100; i++)); do stty -F "$tty" -a 2>/dev/null | grep -q -- '-icanon' && break; sleep 0.05; done
e2e_keys C-x C-c
e2e_wait "done-0"
for f in stopped after; do
  cmp -s "$E2E_DIR/before.txt" "$E2E_DIR/$f.txt" || { echo "tty modes differ when $f"; exit 1; }
done
