# jo on a file: shows its text and mode line, takes typed text, leaves with C-x C-c.
source "$(dirname "$0")/../lib.sh"
set -e
printf 'first line\nsecond line\n' > "$E2E_DIR/notes.txt"
e2e_start "$JO_BUILD/jo" notes.txt
e2e_wait "second line"
e2e_wait "notes.txt"
e2e_type "hello"
e2e_wait "hellofirst line"
e2e_keys C-x C-c
e2e_wait "Save file"
e2e_type n
e2e_wait "leave anyway"
e2e_type y
e2e_wait "__EXITED__ 0" 5
