# jo - with standard input on the terminal: *stdin* is empty and the keys
# still work (the keyboard is never read as the file).
source "$(dirname "$0")/../lib.sh"
set -e
e2e_start "$JO_BUILD/jo" -
e2e_wait "*stdin*"
e2e_type "typed"
e2e_wait "typed"
e2e_keys C-x C-c
e2e_wait "__EXITED__ 0" 5
