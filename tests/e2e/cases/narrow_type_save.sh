# Narrowing out lines, typing on what is shown and saving writes the whole
# text, hidden lines in place; the screen stays narrowed afterwards.
source "$(dirname "$0")/../lib.sh"
set -e
printf 'alpha\nbravo\ncharlie\ndelta\necho\nfoxtrot\n' > "$E2E_DIR/notes.txt"
e2e_start "$JO_BUILD/jo" notes.txt
e2e_wait "foxtrot"
e2e_keys C-n C-space C-n C-n C-n
e2e_keys Escape 4 Escape x
e2e_type "narrow-buffer"
e2e_keys Enter
shows_hidden() { e2e_capture | grep -qE 'bravo|charlie|delta'; }
for i in $(seq 1 100); do
  shows_hidden || break
  sleep 0.05
done
if shows_hidden; then echo "hidden lines still on screen" >&2; e2e_capture >&2; exit 1; fi
e2e_type "new "
e2e_wait "new echo"
e2e_keys C-x C-s
want=$(printf 'alpha\nbravo\ncharlie\ndelta\nnew echo\nfoxtrot\n')
for i in $(seq 1 100); do
  [ "$(cat "$E2E_DIR/notes.txt")" = "$want" ] && break
  sleep 0.05
done
diff <(printf '%s\n' "$want") "$E2E_DIR/notes.txt"
if shows_hidden; then echo "saving widened the screen" >&2; e2e_capture >&2; exit 1; fi
e2e_keys C-x C-c
e2e_wait "__EXITED__ 0" 5
