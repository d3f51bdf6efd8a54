# Signals from another process: jo saves every changed buffer's "name#"
# whole, once, leaves no temporary file and exits with 128 + the signal;
# more signals while it saves change nothing.
source "$(dirname "$0")/../lib.sh"
set -e
source "$(dirname "$0")/../signal_lib.sh"

for c in "HUP 1 150" "HUP 1 5000" "TERM 15 5000" "INT 2 5000" "QUIT 3 5000"; do
  read -r sig num lines <<<"$c"
  next_server
  seq -f 'line %g' "$lines" > "$E2E_DIR/pasted"
  start_jo f.txt
  e2e_wait "f.txt"
  paste_file pasted "line $lines"
  pid=$(jo_pid)
  kill -"$sig" "$pid"
  # A closing terminal often sends more than one.
  sleep 0.001
  kill -HUP "$pid" 2>/dev/null || true
  expect_status $((128 + num)) "SIG$sig, $lines lines"
  expect_same f.txt# pasted "SIG$sig, $lines lines"
  expect_files "SIG$sig" pasted f.txt#
  rm -f "$E2E_DIR/f.txt#"
done

# A save long enough for a burst of signals to land in the middle of it.
next_server
seq -f 'a longer line of text %g' 400000 > "$E2E_DIR/big.txt"
{ printf 'X'; cat "$E2E_DIR/big.txt"; } > "$E2E_DIR/big.expected"
start_jo big.txt
e2e_wait "big.txt"
e2e_type "X"
e2e_wait "Xa longer line of text 1"
pid=$(jo_pid)
kill -TERM "$pid"
sleep 0.001
for _ in $(seq 40); do
  kill -HUP "$pid" 2>/dev/null || break
  sleep 0.005
done
expect_status 143 "burst"
expect_same big.txt# big.expected "burst"
expect_files "burst" pasted big.txt big.expected big.txt#
