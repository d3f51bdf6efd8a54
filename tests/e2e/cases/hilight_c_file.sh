# A C file opened in the real terminal shows its keywords, strings and
# comments in their colours (the dark scheme, 16 colours).
source "$(dirname "$0")/../lib.sh"
set -e
cat > "$E2E_DIR/a.c" <<'C'
#include <stdio.h>
/* a comment
   over two lines */
int main(void) {
  return puts("hi");
}
C
e2e_start env -u COLORTERM -u COLORFGBG "$JO_BUILD/jo" -v %jo-menu-line=0 a.c
e2e_wait "a.c"
screen=$(e2e_tmux capture-pane -t e2e -p -e)
row() { printf '%s\n' "$screen" | sed -n "$1p"; }
esc=$(printf '\033')
# has ROW COLOUR TEXT: TEXT is drawn in the SGR foreground COLOUR (other
# attributes may come between).
has() { row "$1" | grep -qE "${esc}\[$2m(${esc}\[[0-9;]*m)*$3"; }
# Comments in cyan on both lines of the block comment.
has 2 36 "/\* a comment" || { echo "comment not coloured" >&2; row 2 | cat -v >&2; exit 1; }
has 3 36 "   over two lines \*/" || { echo "second comment line not coloured" >&2; row 3 | cat -v >&2; exit 1; }
# The keyword in bright yellow, the string in bright green, the type in bright cyan.
has 5 93 "return" || { echo "keyword not coloured" >&2; row 5 | cat -v >&2; exit 1; }
has 5 92 '"hi"' || { echo "string not coloured" >&2; row 5 | cat -v >&2; exit 1; }
has 4 96 "int" || { echo "type not coloured" >&2; row 4 | cat -v >&2; exit 1; }
e2e_keys C-x C-c
e2e_wait "__EXITED__ 0" 5
