# jo in tmux: a replace-all through an 80-line file leaves the window on the
# dot, and what is typed next shows on screen where the cursor was drawn.
source "$(dirname "$0")/../lib.sh"
set -e
E2E_ROWS=40
cursor() { e2e_tmux display-message -t e2e -p '#{cursor_x} #{cursor_y}'; }
for ((i = 1; i <= 80; i++)); do echo "foo line $i"; done > "$E2E_DIR/f80.txt"
e2e_start "$JO_BUILD/jo" f80.txt
e2e_wait "foo line 1"
e2e_keys Escape %
e2e_type "foo"
e2e_keys Enter
e2e_type "bar"
e2e_keys Enter
e2e_wait "(?/y/n/a/e/l/u) ?"
e2e_type "!"
e2e_wait "80 substitutions"
e2e_wait "bar line 80"
read -r x y < <(cursor)
(( y < E2E_ROWS - 2 )) || { echo "cursor on row $y, outside the text" >&2; e2e_capture >&2; exit 1; }
e2e_type "XYZ"
e2e_wait "barXYZ line 80"
row=$(e2e_tmux capture-pane -t e2e -p -S "$y" -E "$y")
[[ ${row:0:14} == "barXYZ line 80" && $x == 3 ]] || { echo "typed text not at the cursor ($x,$y): $row" >&2; exit 1; }
e2e_keys C-x C-c
e2e_wait "(?/y/n/a/o/g) ?"
e2e_type "n"
e2e_wait "leave anyway (?/y/n) ?"
e2e_type "y"
e2e_wait "__EXITED__"
