# The user's registry: an alias set and marked changed in one session is
# saved by quick-exit into a new, private ~/.jotter/user.jrf, and the next
# session reads it at start-up and finds files through "~proj/".
source "$(dirname "$0")/../lib.sh"
set -e
mkdir "$E2E_DIR/project"
e2e_start "$JO_BUILD/jo"
e2e_wait "*scratch*"
e2e_keys Escape x
e2e_type "set-registry"
e2e_keys Enter
e2e_wait "Registry Path"
e2e_type "/history/alias-path/proj"
e2e_keys Enter
e2e_wait "Value"
e2e_type "$E2E_DIR/project/"
e2e_keys Enter
e2e_keys Escape x
e2e_type "mark-registry"
e2e_keys Enter
e2e_wait "Registry node"
e2e_type "/history"
e2e_keys Enter
e2e_wait "Mark modes"
e2e_type "u"
e2e_keys Enter
e2e_keys Escape z
e2e_wait "__EXITED__ 0" 5
[ "$(stat -c %a "$E2E_DIR/.jotter")" = 700 ]
[ "$(stat -c %a "$E2E_DIR/.jotter/user.jrf")" = 600 ]
grep -qF "\"proj\" = \"$E2E_DIR/project/\"" "$E2E_DIR/.jotter/user.jrf"
e2e_tmux kill-session -t e2e
e2e_start "$JO_BUILD/jo"
e2e_wait "*scratch*"
e2e_keys C-x C-f
e2e_wait "find-file"
e2e_type "~proj/todo.txt"
e2e_keys Enter
e2e_wait "($E2E_DIR/project/todo.txt)"
