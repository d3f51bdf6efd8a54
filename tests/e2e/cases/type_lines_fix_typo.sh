# Typing lines with Return and fixing a typo with Backspace gives the saved file.
source "$(dirname "$0")/../lib.sh"
set -e
printf 'top\n' > "$E2E_DIR/notes.txt"
e2e_start "$JO_BUILD/jo" notes.txt
e2e_wait "notes.txt"
e2e_type "one"
e2e_keys Enter
e2e_type "twp"
e2e_keys BSpace
e2e_type "o"
e2e_keys Enter
e2e_type "  three"
e2e_keys Enter
e2e_wait "  three"
e2e_keys C-x C-s
want=$'one\ntwo\n  three\ntop'
for ((i = 0; i < 100; i++)); do
  [[ "$(cat "$E2E_DIR/notes.txt")" == "$want" ]] && break
  sleep 0.05
done
if [[ "$(cat "$E2E_DIR/notes.txt")" != "$want" ]]; then
  echo "saved file differs:" >&2
  cat -A "$E2E_DIR/notes.txt" >&2
  e2e_capture >&2
  exit 1
fi
e2e_keys C-x C-c
e2e_wait "__EXITED__ 0" 5
