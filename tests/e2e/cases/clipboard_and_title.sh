# Under tmux with "set-clipboard on" a killed line reaches tmux's buffer (and
# from there the outer terminal's clipboard); the pane title names the buffer,
# shows when it changed, and is the shell's own again after the exit and
# while jo is stopped.
source "$(dirname "$0")/../lib.sh"
set -e
printf 'first line\nsecond\n' > "$E2E_DIR/a.txt"
e2e_tmux new-session -d -s e2e -x "$E2E_COLS" -y "$E2E_ROWS" -c "$E2E_DIR" \
  "env -i TMUX=\"\$TMUX\" PATH=/usr/bin:/bin TERM=xterm-256color HOME=$E2E_DIR HISTFILE=/dev/null PS1='sh\$ ' bash --norc --noprofile -i"
e2e_tmux set -g set-clipboard on
e2e_wait 'sh$'
title() { e2e_tmux display -p -t e2e '#{pane_title}'; }
wait_title() {
  local i
  for ((i = 0; i < 200; i++)); do [[ $(title) == "$1" ]] && return 0; sleep 0.05; done
  echo "title is \"$(title)\", not \"$1\"" >&2
  return 1
}
e2e_type "printf '\\033]2;shell title\\007'; $JO_BUILD/jo a.txt"
e2e_keys Enter
e2e_wait " jo ("
wait_title "a.txt - jo"
e2e_keys C-k
for ((i = 0; i < 100; i++)); do [[ $(e2e_tmux show-buffer 2>/dev/null) == "first line" ]] && break; sleep 0.05; done
[[ $(e2e_tmux show-buffer | od -An -c | tr -s ' ') == " f i r s t l i n e \n" ]] || { echo "tmux buffer: $(e2e_tmux show-buffer | od -c)"; exit 1; }
wait_title "a.txt [changed] - jo"
# Stopped from outside, the shell's title is back; "fg" takes it again.
shell=$(e2e_tmux display -p -t e2e '#{pane_pid}')
jo=$(ps -o pid= --ppid "$shell" | tr -d ' ')
kill -TSTP "$jo"
e2e_wait "Stopped"
wait_title "shell title"
e2e_type "fg"
e2e_keys Enter
wait_title "a.txt [changed] - jo"
tty=$(e2e_tmux display -p -t e2e '#{pane_tty}')
for ((i = 0; i < 100; i++)); do stty -F "$tty" -a 2>/dev/null | grep -q -- '-icanon' && break; sleep 0.05; done
e2e_keys C-x C-c
e2e_wait "Save file"
e2e_type "n"
e2e_wait "leave anyway"
e2e_type "y"
wait_title "shell title"
e2e_type "echo exit-\$?"
e2e_keys Enter
e2e_wait "exit-0"
