# A UTF-8 file in a UTF-8 terminal: its characters show as themselves, the
# cursor at the line's end stands where the cells say, and deleting the last
# CJK character takes its three bytes and nothing else.
source "$(dirname "$0")/../lib.sh"
set -e
printf 'caf\xc3\xa9 na\xc3\xafve \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e end\n' > "$E2E_DIR/u.txt"
e2e_start env LANG=C.UTF-8 "$JO_BUILD/jo" u.txt
e2e_wait "u.txt"
e2e_wait " end"
e2e_wait "café naïve 日本語 end"
cursor() { e2e_tmux display-message -p -t e2e '#{cursor_x}'; }
e2e_keys C-e
for ((i = 0; i < 40 && $(cursor) != 21; i++)); do sleep 0.05; done
[[ $(cursor) == 21 ]] || { echo "cursor at the line's end in column $(cursor), not 21"; exit 1; }
e2e_keys C-b C-b C-b C-b BSpace
e2e_wait "café naïve 日本 end"
[[ $(cursor) == 15 ]] || { echo "cursor after the delete in column $(cursor), not 15"; exit 1; }
e2e_keys C-x C-s
e2e_wait "Wrote"
want=$(printf 'caf\xc3\xa9 na\xc3\xafve \xe6\x97\xa5\xe6\x9c\xac end\n' | od -An -tx1 | tr -d ' \n')
got=$(od -An -tx1 "$E2E_DIR/u.txt" | tr -d ' \n')
[[ $got == "$want" ]] || { echo "file holds: $got, not $want"; exit 1; }
