# Typed UTF-8 on a UTF-8 terminal: what the 8-bit set holds arrives as its
# byte (é as 0xE9); what it cannot hold is refused with a message, never
# changed or dropped unseen. The file holds a Latin-1 byte, so it is read as
# 8-bit text (a file of pure ASCII would be read as UTF-8).
source "$(dirname "$0")/../lib.sh"
set -e
printf '\xe0x\n' > "$E2E_DIR/u.txt"
e2e_start env LANG=C.UTF-8 "$JO_BUILD/jo" u.txt
e2e_wait "u.txt"
e2e_type "é日"
e2e_wait "[Cannot enter U+65E5 in 8-bit text]"
e2e_wait "éàx"
e2e_keys C-x C-s
e2e_wait "Wrote"
[[ $(od -An -tx1 "$E2E_DIR/u.txt" | tr -d ' \n') == "e9e0780a" ]] || { echo "file holds: $(od -An -tx1 "$E2E_DIR/u.txt")"; exit 1; }
