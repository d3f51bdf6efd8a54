# The shipped find and replace dialog: its entry fields are typed into where
# they stand in the dialog, with the terminal's cursor there, and Replace all
# replaces through the buffer.
source "$(dirname "$0")/../lib.sh"
set -e
printf 'alpha beta\ngamma beta\n' > "$E2E_DIR/find.txt"
e2e_start "$JO_BUILD/jo" find.txt
e2e_wait "File  Edit  Search"
e2e_keys F10
sleep 0.2
e2e_keys Right Right Down
e2e_wait "Find and replace..."
e2e_type "r"
e2e_wait "Find and replace "
e2e_keys Enter
sleep 0.2
e2e_type "beta"
e2e_wait "|Find:     beta "
cursor=$(e2e_tmux display -p -t e2e '#{cursor_x} #{cursor_y}')
line=$(e2e_capture | grep -n "|Find:     beta" | cut -d: -f1)
col=$(e2e_capture | grep "|Find:     beta" | awk '{ print index($0, "beta") + 3 }')
[[ $cursor == "$col $((line - 1))" ]] || { echo "cursor at $cursor, not after beta ($col $((line - 1)))"; e2e_capture; exit 1; }
e2e_keys Enter
sleep 0.2
e2e_keys Tab
sleep 0.2
e2e_keys Enter
sleep 0.2
e2e_type "BETA"
e2e_keys Enter
e2e_wait "|Replace:  BETA "
e2e_keys Tab Tab
sleep 0.2
e2e_keys Enter
e2e_wait "2 substitutions"
e2e_wait "gamma BETA"
