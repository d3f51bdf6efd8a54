#!/usr/bin/env bash
# Search and replace on a generated 1,000,000-line file: jo in piped mode
# next to grep -c, sed -E, vim and kakoune on the same file, median wall time
# and peak memory of RUNS runs; the outputs are checked to be identical.
# bench/search_speed.sh [BUILD_DIR]  (a release build: RelWithDebInfo)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build}")
runs=${RUNS:-5}
jo=$build/jo
[[ -x $jo ]] || { echo "missing $jo"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file=${TMPDIR:-/tmp}/jo-search-bench.txt
if [[ ! -s $file ]]; then
  awk 'BEGIN { for (i = 1; i <= 1000000; i++)
    printf "%d the quick brown fox_%d jumps %s over the lazy dog %s\n", i, i % 97, (i % 3 ? "high" : "search"), (i % 5 ? "" : "again") }' >"$file"
fi
echo "file: $(wc -l <"$file") lines, $(wc -c <"$file") bytes; $runs runs each"
word=search
jo_pat='fox_\([0-9]+\)' jo_rep='\1_xof'
sed_expr='s/fox_([0-9]+)/\1_xof/g'
vim_cmd='%s/fox_\([0-9]\+\)/\1_xof/g'
kak_cmd='edit -existing %s; exec "%%%%sfox_([0-9]+)<ret>c<c-r>1_xof<esc>"; write; quit'

out=$work/out
copy=$work/copy.txt
# median_of PREPARE CMD...: runs PREPARE untimed, then CMD, $runs times, and
# prints "median_seconds peak_kb". Output goes to a file: grep stops at the
# first match when it writes to /dev/null.
median_of() {
  local prep=$1 t m times=() mems=()
  shift
  for ((i = 0; i < runs; i++)); do
    $prep
    read -r t m < <( { /usr/bin/time -f "%e %M" "$@" >"$out"; } 2>&1 | tail -n 1)
    times+=("$t"); mems+=("$m")
  done
  printf '%s %s\n' "$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")" \
    "$(printf '%s\n' "${mems[@]}" | sort -n | tail -n 1)"
}
row() { printf '%-40s %8s s %10s KB\n' "$1" $2; }
fresh() { cp "$file" "$copy"; }
none() { :; }
same() {  # same NAME FILE: the replaced file is sed's
  cmp -s "$work/expected" "$2" || { echo "FAIL: $1 output differs from sed's"; exit 1; }
}

echo "== count the matches of a literal word"
want=$(grep -o "$word" "$file" | wc -l)
row "jo -p @search_count.jmf" "$(median_of none "$jo" -p -v "%file=$file" -v "%word=$word" @"$here/bench/search_count.jmf")"
[[ $(cat "$out") == "$want" ]] || { echo "FAIL: jo counted $(cat "$out"), want $want"; exit 1; }
row "jo -p @search_scan.jmf (no counting)" "$(median_of none "$jo" -p -v "%file=$file" -v "%word=$word" @"$here/bench/search_scan.jmf")"
row "jo -p, loading the file only" "$(median_of none "$jo" -p -v "%file=$file" @"$here/bench/search_load.jmf")"
row "grep -c $word" "$(median_of none grep -c "$word" "$file")"
[[ $(cat "$out") == "$want" ]] || { echo "FAIL: grep counted $(cat "$out") lines, want $want"; exit 1; }

echo "== replace every match of a regular expression with a group, and save"
sed -E "$sed_expr" "$file" >"$work/expected"
row "jo -p @search_replace.jmf" "$(median_of fresh "$jo" -p -v "%file=$copy" -v "%pat=$jo_pat" -v "%rep=$jo_rep" @"$here/bench/search_replace.jmf")"
same jo "$copy"
row "sed -E '$sed_expr'" "$(median_of none sed -E "$sed_expr" "$file")"
if command -v vim >/dev/null; then
  row "vim -es -u NONE -c '$vim_cmd' -c wq" "$(median_of fresh vim -es -u NONE -i NONE -c "$vim_cmd" -c wq "$copy")"
  same vim "$copy"
else
  echo "vim: not installed"
fi
if command -v kak >/dev/null; then
  # shellcheck disable=SC2059
  row "kak -n -ui dummy -e '...'" "$(median_of fresh kak -n -ui dummy -e "$(printf "$kak_cmd" "$copy")")"
  same kak "$copy"
else
  echo "kak: not installed"
fi
echo "outputs identical: jo, sed$(command -v vim >/dev/null && echo ", vim")$(command -v kak >/dev/null && echo ", kak")"
