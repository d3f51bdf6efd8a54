# Windows, paging through a big file, a find-file prompt answered by tab
# completion, a resize while a prompt waits, and the real screen equal to the
# in-memory one for the same keys.
source "$(dirname "$0")/../lib.sh"
set -e

fail() { echo "$1" >&2; e2e_capture >&2; exit 1; }
# The pane rows (1-based) that hold a mode line.
mode_rows() { e2e_capture | grep -n ' jo (' | cut -d: -f1 | tr '\n' ' '; }
# Waits until the pane stops changing.
settle() {
  local a b i
  a=$(e2e_capture)
  for ((i = 0; i < 40; i++)); do
    sleep 0.05
    b=$(e2e_capture)
    [[ $a == "$b" ]] && return 0
    a=$b
  done
}
wait_rows() {
  local want=$1 i
  for ((i = 0; i < 100; i++)); do
    [[ $(mode_rows) == "$want" ]] && return 0
    sleep 0.05
  done
  fail "mode lines at rows '$(mode_rows)', wanted '$want'"
}

# *scratch* and its window commands.
e2e_start "$JO_BUILD/jo" -v %jo-menu-line=0
e2e_wait "*scratch*"
e2e_capture | sed -n 23p | grep -q '^|== jo (AaBEMTU) = 1 \*scratch\* () ==' || fail "no mode line for *scratch*"
e2e_keys C-x 2
wait_rows "11 23 "
e2e_keys C-x ^
wait_rows "12 23 "
e2e_keys C-x z
wait_rows "13 23 "
# A negative argument shrinks it again.
e2e_keys Escape
e2e_keys -- -3
e2e_keys C-x ^
wait_rows "10 23 "
# C-x o moves to the lower window: its mode line becomes the current one (=).
e2e_capture | sed -n 10p | grep -q '^|== jo' || fail "upper window not current"
e2e_keys C-x o
for ((i = 0; i < 100; i++)); do e2e_capture | sed -n 23p | grep -q '^|== jo' && break; sleep 0.05; done
e2e_capture | sed -n 10p | grep -q '^|-- jo' || fail "C-x o did not move"
e2e_keys C-x 1
wait_rows "23 "
# A resize while a prompt waits: the prompt follows to the new last row.
e2e_keys Escape x
e2e_type "set-var"
e2e_wait ": set-var"
e2e_tmux resize-window -t e2e -x 70 -y 16
for ((i = 0; i < 100; i++)); do e2e_capture | sed -n 16p | grep -q 'set-var' && break; sleep 0.05; done
e2e_capture | sed -n 16p | grep -q 'set-var' || fail "the prompt did not follow the resize"
e2e_capture | sed -n 15p | grep -q '^|== jo' || fail "the mode line did not follow the resize"
e2e_keys C-g
e2e_wait "[Aborted]"
e2e_keys C-x C-c
e2e_wait "__EXITED__ 0" 5
e2e_stop

# A 100,000-line file: page down with C-v and the page-down key, then the end.
E2E_DIR=$(mktemp -d)
seq -f 'row %g' 1 100000 > "$E2E_DIR/big.txt"
e2e_start "$JO_BUILD/jo" -v %jo-menu-line=0 big.txt
e2e_wait "big.txt"
e2e_keys C-v
e2e_wait "row 43"
e2e_capture | sed -n 1p | grep -q '^row 22 ' || fail "C-v did not page"
e2e_keys PageDown
e2e_wait "row 64"
e2e_capture | sed -n 1p | grep -q '^row 43 ' || fail "page-down did not page"
e2e_keys Escape '>'
e2e_wait "row 100000"
e2e_wait "= 100001 big.txt"
e2e_keys C-x C-c
e2e_wait "__EXITED__ 0" 5
e2e_stop

# find-file with tab completion of a name in the folder.
E2E_DIR=$(mktemp -d)
echo "the chosen one" > "$E2E_DIR/unique-name.txt"
echo "not this" > "$E2E_DIR/other.txt"
e2e_start "$JO_BUILD/jo" -v %jo-menu-line=0
e2e_wait "*scratch*"
e2e_keys C-x C-f
e2e_wait "find-file:"
e2e_type "uni"
e2e_keys Tab
e2e_wait "unique-name.txt"
e2e_keys Enter
e2e_wait "the chosen one"
e2e_wait "unique-name.txt ("
e2e_keys C-x C-c
e2e_wait "__EXITED__ 0" 5
e2e_stop

# The same keys in tmux and in the in-memory terminal give the same rows.
E2E_DIR=$(mktemp -d)
keys='"hello" C-x 2 C-x o "abc" C-x ^ "end" esc <'
JO_SCREEN_KEYS=$keys JO_SCREEN_DUMP="$E2E_DIR/memory.txt" \
  "$JO_BUILD/tests/unit_tests_full" --gtest_filter=ScreenDump.FixedKeys >/dev/null || fail "in-memory run failed"
e2e_start "$JO_BUILD/jo" -v %jo-menu-line=0
e2e_wait "*scratch*"
for k in $keys; do
  case $k in
    \"*\") e2e_type "${k//\"/}" ;;
    esc) e2e_keys Escape ;;
    *) e2e_keys "$k" ;;
  esac
done
e2e_wait "helloabcend"
settle
e2e_capture | head -n 23 | sed 's/ *$//' > "$E2E_DIR/tmux.txt"
sed 's/ *$//' "$E2E_DIR/memory.txt" > "$E2E_DIR/memory-trimmed.txt"
diff "$E2E_DIR/memory-trimmed.txt" "$E2E_DIR/tmux.txt" || fail "tmux and the in-memory screen differ"
e2e_keys C-x C-c
e2e_wait "__EXITED__ 0" 5
