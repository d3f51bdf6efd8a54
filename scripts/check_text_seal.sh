#!/usr/bin/env bash
# Only src/text changes text: outside it, no file links lines into a ring,
# writes a line's characters or sets a buffer's line count. The patterns are
# the forms such code takes here; a match names the file and line. Nor does
# any file outside src/text write the undo record of an insertion: the
# insertions write their own, the caller only names the kind.
# Usage: check_text_seal.sh [SOURCE_ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

line='\b(lp|line|head|nl|first|last|before|after|rest|[a-z]*Line|firstLine\(\))'
patterns=(
  "$line(->(next|prev))+\\s*=(?!=)"                                     # ring links
  '->text\(\)\s*\[[^]]*\]\s*=(?!=)'                                     # a character
  '\b(memcpy|memmove|memset|strcpy|strncpy)\(\s*[^,]*->text\(\)'          # characters in bulk
  '^(?!.*\bconst\b[^=]*\bchar\b).*\bchar\s*\*\s*\w+\s*=[^;]*->text\(\)'  # a writable pointer into a line
  '(?<!int32_t )\blineCount\b\s*([-+]?=(?!=)|\+\+|--)'                  # the line count
  '(\+\+|--)\s*[\w.>-]*\blineCount\b'
)
# The allocator fills in a new block before any ring holds it.
exempt='^src/(text/|core/line\.cc:)'

found=0
for p in "${patterns[@]}"; do
  if out=$(grep -rnP --include='*.cc' --include='*.hh' -e "$p" src | grep -vE "$exempt"); then
    printf '%s\n' "$out"
    found=1
  fi
done
if [ "$found" -ne 0 ]; then
  echo "text changed outside src/text (use the operations in src/text)" >&2
  exit 1
fi
if out=$(grep -rnP --include='*.cc' --include='*.hh' \
  -e '\bundo(TypedChar|Inserted|InsertedAt|Widen|ReplaceAll)\s*\(' src | grep -vE '^src/text/'); then
  printf '%s\n' "$out"
  echo "insertion undo recorded outside src/text (pass the kind to the insertion)" >&2
  exit 1
fi
echo "text seal: nothing outside src/text writes lines or an insertion's undo record"
