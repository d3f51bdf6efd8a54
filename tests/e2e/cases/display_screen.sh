# The real screen: *scratch* with its mode line, a 100,000-line file, a
# terminal resize followed by the frame, and a yes/no prompt answered.
source "$(dirname "$0")/../lib.sh"
set -e
e2e_start "$JO_BUILD/jo" -v %jo-menu-line=0
e2e_wait "*scratch*"
e2e_capture | sed -n 23p | grep -q '^|== jo (AaBEMTU) = 1 \*scratch\* () ====' || { e2e_capture >&2; exit 1; }
e2e_keys C-x C-c
e2e_wait "__EXITED__ 0" 5
e2e_stop

E2E_DIR=$(mktemp -d)
seq -f 'row %g' 1 100000 > "$E2E_DIR/big.txt"
e2e_start "$JO_BUILD/jo" -v %jo-menu-line=0 big.txt
e2e_wait "row 22"
e2e_wait "big.txt"
# Moving off the bottom reframes with the dot line in the middle; a burst of
# type-ahead ends on the right line.
for i in $(seq 1 30); do e2e_keys C-n; done
e2e_wait "= 31 big.txt"
e2e_capture | sed -n 1p | grep -q '^row 12 ' || { e2e_capture >&2; exit 1; }
e2e_keys -N 3000 C-n
e2e_wait "= 3031 big.txt"
e2e_capture | sed -n 12p | grep -q '^row 3031 *$' || { e2e_capture >&2; exit 1; }
# The frame follows the terminal: the mode line moves to the new last-but-one row.
e2e_tmux resize-window -t e2e -x 60 -y 15
for i in $(seq 1 100); do
  e2e_capture | sed -n 14p | grep -q 'big.txt' && break
  sleep 0.05
done
e2e_capture | sed -n 14p | grep -q 'big.txt' || { echo "mode line did not follow the resize" >&2; e2e_capture >&2; exit 1; }
e2e_capture | sed -n 14p | grep -q ' = 3031 big.txt' || { e2e_capture >&2; exit 1; }
e2e_type "x"
e2e_keys C-x C-c
e2e_wait "Save file"
e2e_type n
e2e_wait "leave anyway"
e2e_type y
e2e_wait "__EXITED__ 0" 5
