# jo in tmux: refusals inside query-replace and isearch show quiet mode's
# "[BELL]" at the right end of the message line, over the question.
source "$(dirname "$0")/../lib.sh"
set -e
last_row() { e2e_tmux capture-pane -t e2e -p -S $((E2E_ROWS - 1)) -E $((E2E_ROWS - 1)); }
wait_tag() {
  local i
  for ((i = 0; i < 100; i++)); do [[ $(last_row) == *"$1"*"[BELL]" ]] && return 0; sleep 0.05; done
  echo "no [BELL] after \"$1\": $(last_row)" >&2
  return 1
}
printf 'one two\ntwo three\n' > "$E2E_DIR/t.txt"
e2e_start "$JO_BUILD/jo" t.txt
e2e_wait "one two"
# "u" with nothing to undo is refused; the question stays up.
e2e_keys Escape %
e2e_type "two"
e2e_keys Enter
e2e_type "2"
e2e_keys Enter
e2e_wait "(?/y/n/a/e/l/u) ?"
e2e_type "u"
wait_tag "Replace [two] with [2]"
e2e_keys C-g
e2e_wait "[Aborted]"
# Searching on with an incomplete expression is refused.
e2e_keys C-s
e2e_type '\('
e2e_wait "[INCOMPLETE]"
e2e_keys C-s
wait_tag "f-isearch: \\( [INCOMPLETE]"
e2e_keys C-g
e2e_keys C-x C-c
e2e_wait "__EXITED__ 0"
