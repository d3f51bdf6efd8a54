# jo in tmux: C-s moves the dot to the match and shows it as the region, C-g
# goes back to where the search began, and query-replace answered with y, n
# and ! changes exactly the matches chosen. Needs the default key bindings
# and the region drawing; move it to tests/e2e/cases/ once they are in.
source "$(dirname "$0")/../lib.sh"
set -e
cursor() { e2e_tmux display-message -t e2e -p '#{cursor_x},#{cursor_y}'; }
wait_cursor() {
  local i
  for ((i = 0; i < 100; i++)); do [[ $(cursor) == "$1" ]] && return 0; sleep 0.05; done
  echo "cursor at $(cursor), wanted $1" >&2
  return 1
}
printf 'alpha beta\nbeta gamma beta\nbeta\n' > "$E2E_DIR/words.txt"
e2e_start "$JO_BUILD/jo" words.txt
e2e_wait "gamma"
e2e_keys C-s
e2e_type "gam"
e2e_wait "f-isearch: gam [FOUND]"
# The match is drawn with other attributes than the text after it.
e2e_tmux capture-pane -t e2e -p -e | grep -q "gam"$'\e\\['
e2e_keys C-g
wait_cursor "0,0"
e2e_keys Escape %
e2e_type "beta"
e2e_keys Enter
e2e_type "B"
e2e_keys Enter
e2e_wait "(?/y/n/a/e/l/u) ?"
e2e_type "y"
e2e_type "n"
e2e_type "!"
e2e_wait "3 substitutions"
e2e_wait "alpha B"
e2e_wait "beta gamma B"
