# Started without a file, jo says how to get help and how to leave; the help
# keys then show a command's page with its bindings.
source "$(dirname "$0")/../lib.sh"
set -e
e2e_help_on_command forward-line
e2e_wait "Moves the dot down n lines"
e2e_wait '"C-n" "down" "kp-down" "C-down"'
e2e_keys C-x C-c
e2e_wait "__EXITED__ 0" 5
