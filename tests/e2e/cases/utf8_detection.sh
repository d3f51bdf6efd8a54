# Files read in a UTF-8 locale: a valid UTF-8 file becomes a "utf-8" buffer,
# a Latin-1 one stays "8bit", and in the C locale both stay "8bit"; saving
# gives back the bytes read. A new file there is "utf-8": typed characters
# go in as the terminal sends them.
source "$(dirname "$0")/../lib.sh"
set -e
printf 'caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac\n' > "$E2E_DIR/u.txt"
printf 'caf\xe9\n' > "$E2E_DIR/l.txt"
encoding_is() {
  e2e_keys Escape x
  e2e_type "describe-variable"
  e2e_keys Enter
  e2e_wait "Show variable"
  e2e_type '$text-encoding'
  e2e_keys Enter
  e2e_wait "Current setting is \"$1\""
}
e2e_start env LANG=en_US.UTF-8 LC_ALL= LC_CTYPE= "$JO_BUILD/jo" u.txt
e2e_wait "u.txt"
encoding_is utf-8
e2e_keys C-x C-f
e2e_type "l.txt"
e2e_keys Enter
e2e_wait "l.txt"
encoding_is 8bit
e2e_keys C-x C-f
e2e_type "new.txt"
e2e_keys Enter
e2e_wait "new.txt"
encoding_is utf-8
e2e_type "caf$(printf '\xc3\xa9') $(printf '\xe6\x97\xa5')"
e2e_keys C-x C-s
e2e_wait "Wrote"
[[ $(od -An -tx1 "$E2E_DIR/new.txt" | tr -d ' \n') == 636166c3a920e697a50a ]] || { od -c "$E2E_DIR/new.txt"; exit 1; }
e2e_keys C-x C-c
e2e_wait "__EXITED__ 0" 5
e2e_tmux kill-server
e2e_start env LANG=C LC_ALL= LC_CTYPE= "$JO_BUILD/jo" u.txt
e2e_wait "u.txt"
encoding_is 8bit
e2e_keys C-x C-w
e2e_type "copy.txt"
e2e_keys Enter
e2e_wait "Wrote"
cmp "$E2E_DIR/u.txt" "$E2E_DIR/copy.txt"
