# Typed UTF-8 on a UTF-8 terminal: what the 8-bit set holds arrives as its
# byte (é as 0xE9); what it cannot hold is refused with a message, never
# changed or dropped unseen.
source "$(dirname "$0")/../lib.sh"
set -e
printf 'x\n' > "$E2E_DIR/u.txt"
e2e_start env LANG=C.UTF-8 "$JO_BUILD/jo" u.txt
e2e_wait "u.txt"
e2e_type "é日"
e2e_wait "[Cannot enter U+65E5 in 8-bit text]"
e2e_wait "éx"
e2e_keys C-x C-s
e2e_wait "Wrote"
[[ $(od -An -tx1 "$E2E_DIR/u.txt" | tr -d ' \n') == "e9780a" ]] || { echo "file holds: $(od -An -tx1 "$E2E_DIR/u.txt")"; exit 1; }
