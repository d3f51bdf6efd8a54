# The shipped main menu: f10 opens the menu line, down drops File, the
# arrows walk to Save and return saves the file; a click on the menu line
# (an SGR mouse report) drops the menu under it, and the abort key closes it.
source "$(dirname "$0")/../lib.sh"
set -e
printf 'first line\n' > "$E2E_DIR/menu.txt"
e2e_start "$JO_BUILD/jo" menu.txt
e2e_wait "File  Edit  Search  View  Buffers  Windows  Tools  Help"
e2e_type "new "
e2e_wait "new first line"
e2e_keys F10
sleep 0.2
e2e_keys Down
e2e_wait "Save               C-x C-s"
e2e_keys Down Down Down
sleep 0.2
e2e_keys Enter
e2e_wait "Wrote"
[[ $(cat "$E2E_DIR/menu.txt") == "new first line" ]] || { echo "not saved: $(cat "$E2E_DIR/menu.txt")"; exit 1; }
# Press and release the left button on "Help" (column 54, row 1 in SGR's count).
e2e_tmux send-keys -t e2e -l $'\e[<0;54;1M\e[<0;54;1m'
e2e_wait "About"
e2e_keys C-g
sleep 0.3
! e2e_capture | grep -q "About" || { echo "the menu stayed open"; e2e_capture; exit 1; }
e2e_wait "new first line"
