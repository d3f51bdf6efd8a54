# A keyboard macro that edits three lines, played 1,000 times over a
# 1,000-line file and saved: the file holds every edit, byte for byte.
source "$(dirname "$0")/../lib.sh"
set -e
for ((i = 1; i <= 1000; i++)); do echo "line $i"; done > "$E2E_DIR/list.txt"
e2e_start "$JO_BUILD/jo" list.txt
e2e_wait "list.txt"
# Each play marks its line with ",", the next with "." and the one after
# with "!", and ends one line further down.
e2e_keys C-x '('
e2e_wait "[Start macro]"
e2e_keys C-e ',' C-n C-e '.' C-n C-e '!' C-p C-x ')'
e2e_wait "[End macro]"
e2e_keys Escape 1 0 0 0 C-x e
e2e_keys C-x C-s
plays=1001
want=$(for ((j = 1; j <= plays + 2; j++)); do
  line=""
  ((j <= 1000)) && line="line $j"
  ((j - 2 >= 1 && j - 2 <= plays)) && line+="!"
  ((j - 1 >= 1 && j - 1 <= plays)) && line+="."
  ((j <= plays)) && line+=","
  echo "$line"
done)
for ((i = 0; i < 200; i++)); do
  [[ "$(cat "$E2E_DIR/list.txt")" == "$want" ]] && break
  sleep 0.05
done
if ! diff <(echo "$want") "$E2E_DIR/list.txt" >&2; then
  echo "saved file differs" >&2
  e2e_capture >&2
  exit 1
fi
e2e_keys C-x C-c
e2e_wait "__EXITED__ 0" 5
