// The $find-words walk through dictionaries, buckets and entries.
#include "spell/find_words.hh"

#include "core/char_tables.hh"
#include "core/editor.hh"
#include "display/message_line.hh"
#include "search/buffer_search.hh"
#include "spell/spell_check.hh"
#include "spell/spell_state.hh"
#include "search/search_state.hh"

namespace jo {
namespace {

// Walks the loaded dictionaries and hands out, one per call, the words and derived forms that
// match a pattern. startFindWords loads the dictionaries, compiles the pattern and sets the
// position; nextFoundWord then steps with advance and lets expandEntry queue the matching forms of
// an entry. The position (dictionary, bucket, entry offset) and the queue live in FindWordsState,
// so the walk carries over from one call to the next.
bool matches(Editor& ed, FindWordsState& f, std::string_view w) {
  RegexEnv env = searchEnv(ed);
  const int len = static_cast<int>(w.size());
  return matchPattern(f.regex, w.data(), len, 0, len, RXM_WHOLE | RXM_BUF_START | RXM_BUF_END, env) > 0;
}

// Queues the matching forms of one entry: the word, its suffixed forms, its
// prefixed forms and those with a suffix of the same group as well.
void expandEntry(Editor& ed, FindWordsState& f, const EntryView& e) {
  SpellRules& rules = spellState(ed).rules;
  const std::string stem(e.word);
  auto offer = [&](const std::string& w) {
    if (matches(ed, f, w)) f.pending.push_back(toDisplayWord(ed, w));
  };
  offer(stem);
  // Without rule letters the word itself is the one form to offer.
  if (!e.hasLetters()) return;
  const std::string letters(e.second);
  std::string out, out2;
  for (int i = 0; i < kRuleLetters; ++i)
    if (rules.isSuffix(i) && lettersHave(letters, SpellRules::letterAt(i)))
      for (const SpellRule& r : rules.letters[i].rules)
        if (applySuffix(&ed, r, stem, out)) offer(out);
  for (int i = 0; i < kRuleLetters; ++i) {
    const char p = SpellRules::letterAt(i);
    if (!rules.isPrefix(i) || !lettersHave(letters, p)) continue;
    for (const SpellRule& r : rules.letters[i].rules) {
      if (!applyPrefix(&ed, r, stem, out)) continue;
      offer(out);
      // The combined forms are built from out, so they go into out2 and leave the prefixed form
      // intact for the next suffix rule.
      if (!rules.combines(i)) continue;
      for (int j = 0; j < kRuleLetters; ++j)
        if (rules.isSuffix(j) && rules.combines(j) && groupHas(letters, p, SpellRules::letterAt(j)))
          for (const SpellRule& r2 : rules.letters[j].rules)
            if (applySuffix(&ed, r2, out, out2)) offer(out2);
    }
  }
}

// Moves to the next live, non-replacement entry; false at the end.
bool advance(FindWordsState& f) {
  while (f.dict) {
    SpellDictionary& d = *f.dict;
    // An entry of 0 means the bucket has not been started, so its head is read. The bucket test
    // lets a dictionary with an empty table fall through to the next one.
    uint32_t off = f.entry ? d.nextOf(f.entry) : (f.bucket < d.tableSize ? d.bucketHead(f.bucket) : 0);
    if (off) {
      f.entry = off;
      // A dead or replacement entry still becomes the position, since the walk has to go on from
      // it.
      if (d.live(off) && !d.entryAt(off).replacement) return true;
      continue;
    }
    f.entry = 0;
    if (++f.bucket >= d.tableSize) {
      f.dict = d.next.get();
      f.bucket = 0;
    }
  }
  return false;
}

}  // namespace

void endFindWords(Editor& ed) { spellState(ed).findWords.reset(); }

int startFindWords(Editor& ed, std::string_view pattern) {
  // The old walk ends before anything can fail, and active is set last, so after an error
  // nextFoundWord answers "ABORT" instead of going on with the old pattern.
  endFindWords(ed);
  if (loadAllDictionaries(ed) <= 0) return 0;
  FindWordsState& f = spellState(ed).findWords;
  const CharTables& tb = ed.search.tables;
  std::string p = toInternalWord(ed, pattern);
  for (char& c : p) c = static_cast<char>(tb.toLower(static_cast<unsigned char>(c)));
  RegexEnv env = searchEnv(ed);
  if (int err = compilePattern(f.regex, p, false, env))
    return mlWrite(ed, ML_ERROR, "[Regex Error: %s]", regexErrorText(err));
  f.pattern = p;
  // With anyFirst off, nextFoundWord skips entries by their first letter before expanding them:
  // "c.*" passes over "dog" at once.
  f.anyFirst = p.empty() || p[0] == '.' || p[0] == '[' || p[0] == '\\' || p[0] == '^';
  f.dict = spellState(ed).dictionaries.get();
  f.active = true;
  return 1;
}

std::string nextFoundWord(Editor& ed) {
  FindWordsState& f = spellState(ed).findWords;
  if (!f.active) return "ABORT";
  // One entry can queue several forms or none, so the walk goes on until something is pending. At
  // the end dict is null, and further calls return "" again.
  while (f.pending.empty()) {
    if (!advance(f)) return "";
    EntryView e = f.dict->entryAt(f.entry);
    if (!f.anyFirst && e.word[0] != f.pattern[0]) continue;
    expandEntry(ed, f, e);
  }
  std::string w = std::move(f.pending.front());
  f.pending.pop_front();
  return w;
}

}  // namespace jo
