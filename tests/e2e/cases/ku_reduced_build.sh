# ku on a file: its own start-up file loads without a complaint, its mode
# line and *about* heading name it, a command it lacks is refused by name,
# undo works, and saving makes no backup unless -B asks for one.
source "$(dirname "$0")/../lib.sh"
set -e
printf 'first line\nsecond line\n' > "$E2E_DIR/notes.txt"
e2e_start "$JO_BUILD/ku" notes.txt
e2e_wait "[Read 2 lines]"
pane=$(e2e_capture)
[[ $pane == *"|== ku (AEMTU) = 1 notes.txt ("* ]] || { echo "mode line: $pane"; exit 1; }
[[ $pane != *"Failed"* && $pane != *"No such"* && $pane != *"[BELL]"* ]] || { echo "start-up complained: $pane"; exit 1; }

e2e_keys Escape x
e2e_wait "Command"
e2e_type "shell-command"
e2e_keys Enter
e2e_wait '[No such command "shell-command"]'

e2e_keys Escape x
e2e_wait "Command"
e2e_type "about"
e2e_keys Enter
e2e_wait "Kubit 06 - Date 2006/09/09 - $(uname -s | tr '[:upper:]' '[:lower:]')"
e2e_keys C-x 1
e2e_keys C-x b
e2e_wait "Find buffer"
e2e_type "notes.txt"
e2e_keys Enter
e2e_wait "ku (AEMTU) = 1 notes.txt"

e2e_type "hi "
e2e_wait "hi first line"
e2e_keys C-_
e2e_wait "hifirst line"
e2e_keys C-x C-s
e2e_wait "[Wrote"
[[ $(cat "$E2E_DIR/notes.txt") == $'hifirst line\nsecond line' ]] || { echo "saved: $(cat "$E2E_DIR/notes.txt")"; exit 1; }
[[ ! -e $E2E_DIR/notes.txt~ ]] || { echo "ku made a backup without -B"; exit 1; }
e2e_keys C-x C-c
e2e_wait "__EXITED__ 0" 5
e2e_tmux kill-server

# -B turns backups on (and the mode line shows it).
e2e_start "$JO_BUILD/ku" -B notes.txt
e2e_wait "[Read 2 lines]"
e2e_wait "ku (ABEMTU)"
e2e_type "x"
e2e_keys C-x C-s
e2e_wait "[Wrote"
[[ $(cat "$E2E_DIR/notes.txt~") == $'hifirst line\nsecond line' ]] || { echo "no backup with -B"; exit 1; }
e2e_keys C-x C-c
e2e_wait "__EXITED__ 0" 5

# Auto-saving is off in ku, yet a hang-up still saves the changed buffer to
# "name#" before ku leaves.
source "$(dirname "$0")/../signal_lib.sh"
next_server
e2e_start bash "$E2E_DIR/run.sh" "$JO_BUILD/ku" notes.txt
e2e_wait "ku (AEMTU) = 1 notes.txt"
e2e_type "typed "
e2e_wait "typed xhifirst line"
kill -HUP "$(jo_pid)"
expect_status 129 "ku SIGHUP"
[[ $(head -1 "$E2E_DIR/notes.txt#") == "typed xhifirst line" ]] || { echo "ku lost the typing on SIGHUP"; exit 1; }
