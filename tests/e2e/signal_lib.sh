# Helpers for cases that end jo with signals or a closed terminal: jo runs
# under a wrapper that survives the terminal and keeps jo's pid and status.
cat > "$E2E_DIR/run.sh" <<'SH'
trap '' HUP
rm -f jo.pid jo.status
"$@" </dev/tty &
echo $! > jo.pid
wait $!
echo $? > jo.status
SH

# A fresh tmux server for each case.
E2E_BASE_SOCKET=$E2E_SOCKET
E2E_CASE=0
next_server() {
  e2e_tmux kill-server 2>/dev/null || true
  E2E_CASE=$((E2E_CASE + 1))
  E2E_SOCKET="$E2E_BASE_SOCKET-$E2E_CASE"
}

start_jo() { e2e_start bash "$E2E_DIR/run.sh" "$JO_BUILD/jo" "$@"; }

jo_pid() {
  local i
  for ((i = 0; i < 100; i++)); do
    [[ -s $E2E_DIR/jo.pid ]] && { cat "$E2E_DIR/jo.pid"; return 0; }
    sleep 0.05
  done
  echo "no pid" >&2
  return 1
}

# paste_file FILE LAST-LINE: a bracketed paste of the file, waited for.
paste_file() {
  e2e_tmux load-buffer "$E2E_DIR/$1"
  e2e_tmux paste-buffer -p -t e2e
  e2e_wait "$2" 20
}

expect_status() {
  local i
  for ((i = 0; i < 400; i++)); do
    [[ -s $E2E_DIR/jo.status ]] && break
    sleep 0.05
  done
  local got
  got=$(cat "$E2E_DIR/jo.status" 2>/dev/null || echo "none (still running?)")
  [[ $got == "$1" ]] || { echo "$2: exit status $got, wanted $1"; exit 1; }
}

expect_same() {
  cmp -s "$E2E_DIR/$1" "$E2E_DIR/$2" || {
    echo "$3: $1 is not the buffer's text"
    ls -la "$E2E_DIR" | head -20
    exit 1
  }
}

# expect_files WHAT NAME...: the folder holds these files and nothing else
# (no temporary file was left behind).
expect_files() {
  local what=$1
  shift
  local want got
  want=$(printf '%s\n' run.sh jo.pid jo.status "$@" | sort)
  got=$(ls -A "$E2E_DIR" | sort)
  [[ $got == "$want" ]] || { echo "$what: files differ from what is wanted:"; diff <(echo "$want") <(echo "$got") | head; exit 1; }
}
