#!/usr/bin/env bash
# The text-seal check flags each form of text surgery outside src/text, and
# passes what only reads lines or lives in src/text.
set -u
script=$(cd "$(dirname "$0")/../.." && pwd)/scripts/check_text_seal.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# Each line below is text surgery; placed outside src/text it must be flagged.
flagged=(
  'lp->next = nl;'
  'head->prev->next = lp;'
  'w.dotLine->prev = x;'
  'lp->text()[i] = c;'
  'std::memcpy(lp->text() + n, p, k);'
  'char* t = lp->text();'
  'bp->lineCount += n;'
  'bp.lineCount = 0;'
  '++bp->lineCount;'
  'undoInserted(ed, n);'
  'undoTypedChar(ed);'
  'undoWiden(ed, total);'
  'undoInsertedAt(ed, bp, no, 0, n);'
  'undoReplaceAll (ed, replaced, n);'
)
# These only read, or are not lines.
passed=(
  'const char* t = lp->text();'
  'if (lp->next == head) return;'
  'wp->next = other;'
  'int32_t lineCount = 0;'
  'if (bp.lineCount == 0) return;'
  'n = ++ed.files.lineCounter;'
  'insertText(ed, s, 0, InsUndo::Widen);'
  'if (!undoActive(ed)) return;'
)

check() {  # expect(0|1) line [dir]
  local expect=$1 line=$2 dir=${3:-src/edit}
  rm -rf "$work/src"
  mkdir -p "$work/$dir"
  printf 'void f() {\n  %s\n}\n' "$line" >"$work/$dir/x.cc"
  "$script" "$work" >/dev/null 2>&1
  local rc=$?
  if { [ "$expect" = 1 ] && [ $rc -eq 0 ]; } || { [ "$expect" = 0 ] && [ $rc -ne 0 ]; }; then
    echo "FAIL: '$line' in $dir: exit $rc"
    failed=1
  fi
}

for l in "${flagged[@]}"; do check 1 "$l"; check 0 "$l" src/text; done
for l in "${passed[@]}"; do check 0 "$l"; done
[ $failed -eq 0 ] && echo "text seal check: all cases passed"
exit $failed
