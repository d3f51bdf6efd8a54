# jo -kKEY: the file is saved sealed, the key is not in the process list,
# no core dumps; a wrong key shows nothing, the right one the text.
source "$(dirname "$0")/../lib.sh"
set -e
e2e_start "$JO_BUILD/jo" -kcorrect-horse diary.txt
e2e_wait "New file"
e2e_type "dear diary"
e2e_keys C-x C-s
e2e_wait "Wrote 2 lines"
# The editor is the child of the pane's shell (env runs it in its place).
pid=$(pgrep -P "$(e2e_tmux display -p -t e2e '#{pane_pid}')" | head -1)
if tr '\0' ' ' < "/proc/$pid/cmdline" | grep -q correct-horse; then echo "key in the process list" >&2; exit 1; fi
grep -Eq '^Max core file size +0 ' "/proc/$pid/limits" || { echo "core dumps still on" >&2; exit 1; }
head -c 8 "$E2E_DIR/diary.txt" | grep -q JOTCRYPT || { echo "not sealed" >&2; exit 1; }
if grep -q "dear diary" "$E2E_DIR/diary.txt"; then echo "text in clear" >&2; exit 1; fi
e2e_keys C-x C-c
e2e_wait "__EXITED__ 0" 5
e2e_tmux kill-session -t e2e
e2e_start "$JO_BUILD/jo" -kcorrect-hors diary.txt
e2e_wait "wrong key or damaged file"
e2e_keys C-x C-c
e2e_wait "__EXITED__" 5
e2e_tmux kill-session -t e2e
e2e_start "$JO_BUILD/jo" -kcorrect-horse diary.txt
e2e_wait "dear diary"
e2e_keys C-x C-c
e2e_wait "__EXITED__ 0" 5
