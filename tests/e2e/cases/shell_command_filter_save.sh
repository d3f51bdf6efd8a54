# shell-command hands the terminal over in the modes it was found in and
# takes it back; filter-buffer sorts the file's text, which is then saved.
# No temporary file is left behind.
source "$(dirname "$0")/../lib.sh"
set -e
printf 'cherry\napple\nbanana\n' > "$E2E_DIR/fruit.txt"
mkdir "$E2E_DIR/tmp"
e2e_tmux new-session -d -s e2e -x "$E2E_COLS" -y "$E2E_ROWS" -c "$E2E_DIR" \
  "env -i PATH=/usr/bin:/bin TERM=xterm-256color HOME=$E2E_DIR TMPDIR=$E2E_DIR/tmp HISTFILE=/dev/null PS1='sh\$ ' bash --norc --noprofile -i"
e2e_wait 'sh$'
e2e_type "stty -g > before.txt; $JO_BUILD/jo fruit.txt; stty -g > after.txt; echo done-\$?"
e2e_keys Enter
e2e_wait "cherry"
tty=$(e2e_tmux display -p -t e2e '#{pane_tty}')
for ((i = 0; i < 100; i++)); do stty -F "$tty" -a 2>/dev/null | grep -q -- '-icanon' && break; sleep 0.05; done
e2e_keys Escape x
e2e_type "shell-command"
e2e_keys Enter
e2e_wait "System"
e2e_type "stty -g > during.txt; echo ran > ran.txt"
e2e_keys Enter
for ((i = 0; i < 100; i++)); do [[ -s "$E2E_DIR/ran.txt" ]] && break; sleep 0.05; done
[[ -s "$E2E_DIR/ran.txt" ]] || { echo "shell-command did not run"; e2e_capture; exit 1; }
e2e_wait "cherry"
for ((i = 0; i < 100; i++)); do stty -F "$tty" -a 2>/dev/null | grep -q -- '-icanon' && break; sleep 0.05; done
e2e_keys Escape x
e2e_type "filter-buffer"
e2e_keys Enter
e2e_wait "Filter"
e2e_type "sort"
e2e_keys Enter
# The first text row (below the menu line) shows the sorted text.
for ((i = 0; i < 100; i++)); do e2e_capture | sed -n 2p | grep -q '^apple' && break; sleep 0.05; done
e2e_capture | sed -n 2p | grep -q '^apple' || { echo "not filtered"; e2e_capture; exit 1; }
e2e_keys C-x C-s
want=$'apple\nbanana\ncherry'
for ((i = 0; i < 100; i++)); do [[ "$(cat "$E2E_DIR/fruit.txt")" == "$want" ]] && break; sleep 0.05; done
[[ "$(cat "$E2E_DIR/fruit.txt")" == "$want" ]] || { echo "saved file differs"; cat -A "$E2E_DIR/fruit.txt"; exit 1; }
e2e_keys C-x C-c
e2e_wait "done-0"
for f in during after; do
  cmp -s "$E2E_DIR/before.txt" "$E2E_DIR/$f.txt" || { echo "tty modes differ $f"; exit 1; }
done
left=$(ls -A "$E2E_DIR/tmp")
[[ -z "$left" ]] || { echo "temporary files left: $left"; exit 1; }
