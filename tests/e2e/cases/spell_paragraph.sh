# jo in tmux: esc $ walks a paragraph with three misspellings; each is fixed
# by typing the digit of a guess, a repeated word is deleted, and the saved
# file has the corrected text.
source "$(dirname "$0")/../lib.sh"
set -e
if [[ ! -e $JO_BUILD/spelling/en_us.jdf ]]; then
  echo "SKIP: the English dictionary was not built (hunspell-en-us missing)"
  exit 0
fi
printf 'Teh quick brown fox jumpd over\nthe the lazy dog on a wierd day.\n' > "$E2E_DIR/para.txt"
E2E_COLS=100 e2e_start "$JO_BUILD/jo" -v %jo-menu-line=0 para.txt
e2e_wait "lazy dog"
e2e_keys Escape '$'
e2e_wait '"Teh": 1 T eh'
e2e_capture | grep -qF "8 The" || { echo "The is not the eighth guess" >&2; e2e_capture >&2; exit 1; }
e2e_keys 8
e2e_wait '"jumpd": 1 jump d 2 jump-d 3 jumped'
e2e_keys 3
e2e_wait 'Repeated "the": (d)elete (s)kip (q)uit'
e2e_keys d
e2e_wait '"wierd": 1 wired 2 weird'
e2e_keys 2
e2e_wait "[Spelling done]"
e2e_keys C-x C-s
e2e_wait "[Wrote"
want=$'The quick brown fox jumped over\nthe lazy dog on a weird day.'
got=$(cat "$E2E_DIR/para.txt")
[[ $got == "$want" ]] || { printf 'file holds:\n%s\n' "$got" >&2; exit 1; }
