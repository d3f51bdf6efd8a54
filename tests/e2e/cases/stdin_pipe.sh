# jo - with standard input from a pipe: the text fills *stdin* and the keys
# come from the terminal.
source "$(dirname "$0")/../lib.sh"
set -e
e2e_tmux new-session -d -s e2e -x "$E2E_COLS" -y "$E2E_ROWS" -c "$E2E_DIR" \
  "env TERM=xterm-256color HOME=$E2E_DIR sh -c 'seq 5 | $(printf '%q' "$JO_BUILD/jo") -'; echo __EXITED__ \$?; sleep 30"
e2e_wait "*stdin*"
e2e_capture | grep -qx "5"
e2e_type "typed"
e2e_wait "typed1"
e2e_keys C-x C-c
e2e_wait "__EXITED__ 0" 5
