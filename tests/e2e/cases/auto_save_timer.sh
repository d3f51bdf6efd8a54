# Timed auto-save: with $auto-time at 3 seconds, "name#" appears about 3
# seconds after the first change, holding the changed text, and not before.
source "$(dirname "$0")/../lib.sh"
set -e
printf 'first line\n' > "$E2E_DIR/notes.txt"
e2e_start "$JO_BUILD/jo" -v '$auto-time=3' notes.txt
e2e_wait "first line"
e2e_type "typed "
e2e_wait "typed first line"
start=$(date +%s%N)
sleep 1.5
[[ ! -e $E2E_DIR/notes.txt# ]] || { echo "auto-saved before its time"; exit 1; }
for ((i = 0; i < 100; i++)); do
  [[ -e $E2E_DIR/notes.txt# ]] && break
  sleep 0.1
done
[[ -e $E2E_DIR/notes.txt# ]] || { echo "no notes.txt# after 11 seconds"; ls -la "$E2E_DIR"; exit 1; }
took=$((($(date +%s%N) - start) / 1000000))
((took < 6000)) || { echo "auto-saved after $took ms"; exit 1; }
[[ $(cat "$E2E_DIR/notes.txt#") == "typed first line" ]] || { echo "wrong text: $(cat "$E2E_DIR/notes.txt#")"; exit 1; }
# Saving removes it.
e2e_keys C-x C-s
e2e_wait "Wrote"
[[ ! -e $E2E_DIR/notes.txt# ]] || { echo "notes.txt# left after saving"; exit 1; }
