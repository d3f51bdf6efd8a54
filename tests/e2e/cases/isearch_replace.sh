# jo in tmux: C-s shows the match as the region and moves the dot to it, C-g
# goes back to where the search began, and query-replace answered with y, n
# and ! changes exactly the matches chosen in the saved file.
source "$(dirname "$0")/../lib.sh"
set -e
cursor() { e2e_tmux display-message -t e2e -p '#{cursor_x},#{cursor_y}'; }
wait_cursor() {
  local i
  for ((i = 0; i < 100; i++)); do [[ $(cursor) == "$1" ]] && return 0; sleep 0.05; done
  echo "cursor at $(cursor), wanted $1" >&2
  return 1
}
row() { e2e_tmux capture-pane -t e2e -p -e -S "$1" -E "$1"; }
# wait_row N REGEX: until screen row N, with its colour escapes, matches.
wait_row() {
  local i
  for ((i = 0; i < 100; i++)); do [[ $(row "$1") =~ $2 ]] && return 0; sleep 0.05; done
  echo "row $1 is $(row "$1" | cat -v), wanted $2" >&2
  return 1
}
esc=$'\e\\[[0-9;]*m'
printf 'alpha beta\nbeta gamma beta\nbeta\n' > "$E2E_DIR/words.txt"
e2e_start "$JO_BUILD/jo" -v %jo-menu-line=0 words.txt
e2e_wait "gamma"
e2e_keys C-s
e2e_type "gam"
e2e_wait "f-isearch: gam [FOUND]"
# The match alone is drawn in other colours: they change on both sides of it.
wait_row 1 "^($esc)*beta (($esc)+)gam(($esc)+)ma beta"
[[ ${BASH_REMATCH[2]} != "${BASH_REMATCH[4]}" ]] || { echo "the match is drawn like the text after it" >&2; exit 1; }
e2e_keys C-g
wait_cursor "0,0"
wait_row 1 "^($esc)*beta gamma beta"
# Ended with Enter, the search leaves the dot after the match.
e2e_keys C-s
e2e_type "gam"
e2e_wait "f-isearch: gam [FOUND]"
e2e_keys Enter
wait_cursor "8,1"
e2e_keys Escape "<"
wait_cursor "0,0"
e2e_keys Escape %
e2e_type "beta"
e2e_keys Enter
e2e_type "B"
e2e_keys Enter
e2e_wait "(?/y/n/a/e/l/u) ?"
e2e_type "y"
e2e_wait "alpha B"
e2e_type "n"
e2e_type "!"
e2e_wait "3 substitutions"
e2e_keys C-x C-s
e2e_wait "[Wrote"
want=$'alpha B\nbeta gamma B\nB'
got=$(cat "$E2E_DIR/words.txt")
[[ $got == "$want" ]] || { printf 'saved file:\n%s\nwanted:\n%s\n' "$got" "$want" >&2; exit 1; }
# Exit before the folder goes, so nothing is written into it as it is removed.
e2e_keys C-x C-c
e2e_wait "__EXITED__ 0"
