# Helpers for end-to-end cases: the real program in a private tmux server at
# a fixed size, keys sent with send-keys, the pane read with capture-pane.
# Waits poll for the expected text instead of sleeping a fixed time.
JO_BUILD=${JO_BUILD:?JO_BUILD must name the build folder}
E2E_SOCKET="jo-e2e-$$-$RANDOM"
E2E_ROWS=${E2E_ROWS:-24}
E2E_COLS=${E2E_COLS:-80}
E2E_DIR=$(mktemp -d)
trap 'e2e_stop' EXIT

e2e_tmux() { tmux -L "$E2E_SOCKET" -f /dev/null "$@"; }

# e2e_start PROGRAM ARGS...: starts it in a new session, in $E2E_DIR.
e2e_start() {
  local cmd=""
  for a in "$@"; do cmd+=" $(printf '%q' "$a")"; done
  e2e_tmux new-session -d -s e2e -x "$E2E_COLS" -y "$E2E_ROWS" -c "$E2E_DIR" \
    "env TERM=xterm-256color HOME=$E2E_DIR $cmd; echo __EXITED__ \$?; sleep 30"
}

e2e_keys() { e2e_tmux send-keys -t e2e "$@"; }
e2e_type() { e2e_tmux send-keys -t e2e -l "$1"; }
e2e_capture() { e2e_tmux capture-pane -t e2e -p; }

# e2e_wait TEXT [SECONDS]: waits until the pane shows TEXT (a fixed string).
e2e_wait() {
  local want=$1 limit=${2:-10} i
  for ((i = 0; i < limit * 20; i++)); do
    e2e_capture | grep -qF -- "$want" && return 0
    sleep 0.05
  done
  echo "timed out waiting for: $want" >&2
  echo "---- pane ----" >&2
  e2e_capture >&2
  return 1
}

# Programs the server hangs up on may still be writing there (a shell its
# history, jo its auto-save files) while the folder goes.
e2e_stop() {
  e2e_tmux kill-server 2>/dev/null || true
  local i
  for ((i = 0; i < 50; i++)); do
    rm -rf "$E2E_DIR" 2>/dev/null && return 0
    sleep 0.1
  done
  rm -rf "$E2E_DIR" || true
}

# e2e_help_on_command NAME: starts jo without a file and asks for the help
# page of command NAME with the help keys, as a new user would.
e2e_help_on_command() {
  e2e_start "$JO_BUILD/jo"
  e2e_wait "C-h for help, C-x C-c to leave"
  e2e_keys C-h C-c
  e2e_wait "Help on command"
  e2e_type "$1"
  e2e_keys Enter
}
