# A help page shows its colour and link escapes as colours and underlined
# labels, never raw; Return on a link shows the page it names, backspace
# goes back to the page before, and a key off any link says so.
source "$(dirname "$0")/../lib.sh"
set -e
e2e_help_on_command forward-line
e2e_wait "[Home] [Commands] [Variables] [Macro-Dev] [Glossary]"
raw() { e2e_capture | grep -qF '^['; }
if raw; then echo "escapes shown raw" >&2; e2e_capture >&2; exit 1; fi
# The labels are underlined.
e2e_tmux capture-pane -t e2e -p -e | grep -qF $'\e[4m' || { echo "links not underlined" >&2; exit 1; }
e2e_keys C-x o
e2e_keys Enter
e2e_wait "[Not on a link]"
# Tab goes to the next link: [Home], then [Commands].
e2e_keys Tab Tab Enter
e2e_wait "Every built-in command; follow a name for its page."
if raw; then echo "escapes shown raw" >&2; e2e_capture >&2; exit 1; fi
e2e_keys BSpace
e2e_wait "Moves the dot down n lines"
e2e_keys BSpace
e2e_wait "[No page to go back to]"
e2e_keys C-x C-c
e2e_wait "__EXITED__ 0" 5
