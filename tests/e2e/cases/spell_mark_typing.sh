# jo in tmux: spell-mark draws unknown words in their own colour, a word
# typed wrong is marked as it is typed, and switching it off clears them.
source "$(dirname "$0")/../lib.sh"
set -e
if [[ ! -e $JO_BUILD/spelling/en_us.jdf ]]; then
  echo "SKIP: the English dictionary was not built (hunspell-en-us missing)"
  exit 0
fi
printf 'the quick brwon fox jumps\nover the lazzy dog\n' > "$E2E_DIR/text.txt"
e2e_start "$JO_BUILD/jo" -v %jo-menu-line=0 text.txt
e2e_wait "lazzy dog"
# The escape sequence that sets the colour just before a word, or "" when
# the word is drawn in the colour of the text before it.
colour_before() { e2e_tmux capture-pane -t e2e -p -e | grep -o $'\e\[[0-9;]*m'"$1" | head -1 | sed "s/$1\$//"; }
[[ -z $(colour_before brwon) ]] || { echo "marked before spell-mark" >&2; exit 1; }
e2e_keys Escape x
e2e_type spell-mark
e2e_keys Enter
e2e_wait "[Spell marking on]"
mark=$(colour_before brwon)
[[ -n $mark ]] || { echo "brwon is not marked" >&2; e2e_tmux capture-pane -t e2e -p -e | cat -v >&2; exit 1; }
[[ $(colour_before lazzy) == "$mark" ]] || { echo "lazzy not in the mark's colour" >&2; exit 1; }
[[ -z $(colour_before fox) ]] || { echo "fox is marked" >&2; exit 1; }
e2e_keys C-n C-e
e2e_type " speling"
e2e_wait "dog speling"
[[ $(colour_before speling) == "$mark" ]] || { echo "the typed word is not marked" >&2; exit 1; }
e2e_keys Escape x
e2e_type spell-mark
e2e_keys Enter
e2e_wait "[Spell marking off]"
[[ -z $(colour_before brwon) && -z $(colour_before speling) ]] || { echo "still marked when off" >&2; exit 1; }
