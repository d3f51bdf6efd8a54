// Looking words up: exact entries, then suffix, prefix and combined rules in
// reverse, then the whole-word patterns; and the case retries around it.
#include "spell/spell_check.hh"

#include "core/char_tables.hh"
#include "core/editor.hh"
#include "search/buffer_search.hh"
#include "spell/spell_state.hh"
#include "search/search_state.hh"

namespace jo {
namespace {

// The first entry of the stem, in the ignore dictionary and then the list,
// whose letters satisfy ok.
template <typename Ok>
EntryView findStem(SpellState& s, std::string_view stem, Ok&& ok) {
  // The ignore dictionary wins over the list. An entry that ok refuses does not end the search:
  // the same stem in a later dictionary may carry the letter that is needed.
  if (s.ignore)
    if (EntryView e = findEntry(*s.ignore, stem); e && ok(e)) return e;
  for (SpellDictionary* d = s.dictionaries.get(); d; d = d->next.get())
    if (EntryView e = findEntry(*d, stem); e && ok(e)) return e;
  return {};
}

// Returns true so that a lookup can record and report a hit in one statement; m is null when the
// caller wants just a yes or no.
bool remember(SpellMatch* m, const EntryView& e) {
  if (m) {
    m->hasEntry = true;
    m->entry = entryText(e);
    m->replacement = e.replacement;
    m->replacement_ = e.replacement ? std::string(e.second) : std::string();
  }
  return true;
}

// Works backwards: a rule's ending is taken off and the stem must be stored with that rule's
// letter. If letter S appends "s", then "cats" gives "cat", which counts only when its entry has
// S. The first hit in letter order is the one reported.
bool suffixLookup(Editor& ed, SpellState& s, std::string_view word, SpellMatch* m) {
  SpellRules& rules = s.rules;
  std::string stem;
  for (int i = 0; i < kRuleLetters; ++i) {
    if (!rules.isSuffix(i)) continue;
    const char c = SpellRules::letterAt(i);
    for (const SpellRule& r : rules.letters[i].rules) {
      if (!stripSuffix(&ed, r, word, stem)) continue;
      EntryView e = findStem(s, stem, [&](const EntryView& v) { return v.hasLetters() && lettersHave(v.second, c); });
      if (e) return remember(m, e);
    }
  }
  return false;
}

bool prefixLookup(Editor& ed, SpellState& s, std::string_view word, SpellMatch* m) {
  SpellRules& rules = s.rules;
  std::string stem, stem2;
  for (int i = 0; i < kRuleLetters; ++i) {
    if (!rules.isPrefix(i)) continue;
    const char p = SpellRules::letterAt(i);
    for (const SpellRule& r : rules.letters[i].rules) {
      if (!stripPrefix(&ed, r, word, stem)) continue;
      EntryView e = findStem(s, stem, [&](const EntryView& v) { return v.hasLetters() && lettersHave(v.second, p); });
      if (e) return remember(m, e);
      // Here the suffix comes off what the prefix rule left. With rules for "un" and "s",
      // "unlocks" gives "locks" and then "lock", whose entry must hold both letters in one group.
      if (!rules.combines(i)) continue;
      for (int j = 0; j < kRuleLetters; ++j) {
        if (!rules.isSuffix(j) || !rules.combines(j)) continue;
        const char c = SpellRules::letterAt(j);
        for (const SpellRule& r2 : rules.letters[j].rules) {
          if (!stripSuffix(&ed, r2, stem, stem2)) continue;
          e = findStem(s, stem2, [&](const EntryView& v) { return v.hasLetters() && groupHas(v.second, p, c); });
          if (e) return remember(m, e);
        }
      }
    }
  }
  return false;
}

bool patternLookup(Editor& ed, SpellState& s, std::string_view word) {
  RegexEnv env = searchEnv(ed);
  const int len = static_cast<int>(word.size());
  for (auto& rule : s.rules.wordRules) {
    // A pattern that does not compile is passed over, so one bad rule does not stop the others.
    if (compilePattern(rule->regex, rule->text, false, env)) continue;
    if (matchPattern(rule->regex, word.data(), len, 0, len, RXM_WHOLE | RXM_BUF_START | RXM_BUF_END, env) > 0)
      return true;
  }
  return false;
}

// Steps 1 to 3: the word, without a final punctuation character, by parts.
bool checkFolded(Editor& ed, std::string_view word, SpellMatch* m) {
  const CharTables& tb = ed.search.tables;
  if (lookupWord(ed, word, m)) return true;
  // Tried second, so an entry stored with its final punctuation is found before the bare word is
  // looked up.
  if (word.size() > 1 && isWordPunct(tb, static_cast<unsigned char>(word.back())) &&
      lookupWord(ed, word.substr(0, word.size() - 1), m))
    return true;
  if (!spellState(ed).rules.hyphenCheck || word.find('-') == std::string_view::npos) return false;
  bool any = false;
  // Empty parts are skipped: "re--do" is checked as "re" and "do". One unknown part fails the
  // whole word, and a word of nothing but hyphens leaves any false.
  for (size_t p = 0; p <= word.size();) {
    size_t e = word.find('-', p);
    if (e == std::string_view::npos) e = word.size();
    if (e > p) {
      std::string_view part = word.substr(p, e - p);
      if (!lookupWord(ed, part, nullptr) &&
          !(part.size() > 1 && isWordPunct(tb, static_cast<unsigned char>(part.back())) &&
            lookupWord(ed, part.substr(0, part.size() - 1), nullptr)))
        return false;
      any = true;
    }
    p = e + 1;
  }
  // The parts matched separate entries, so no single entry is reported.
  if (any && m) *m = SpellMatch{};
  return any;
}

}  // namespace

bool isWordPunct(const CharTables& tb, unsigned char c) { return tb.wordClass[c] & WCLASS_SPELL; }

// "Paris" gives 1 + 8 = 9, "NASA" 1 + 4 = 5 and "iPod" 2 + 4 + 8 = 14. Characters that are neither
// upper nor lower case add nothing, so "B2B" is 5 as well.
int casePattern(const CharTables& tb, std::string_view word) {
  int p = 0;
  for (size_t i = 0; i < word.size(); ++i) {
    const uint8_t w = tb.wordClass[static_cast<unsigned char>(word[i])];
    if (w & WCLASS_UPPER)
      p |= i == 0 ? 1 : 4;
    else if (w & WCLASS_LOWER)
      p |= i == 0 ? 2 : 8;
  }
  return p;
}

std::string foldWordCase(const CharTables& tb, std::string_view word) {
  std::string out(word);
  if (out.empty()) return out;
  const int p = casePattern(tb, word);
  // "NASA" becomes "nasa", while "McDonald" (13) loses just its first capital and becomes
  // "mcDonald". The spell command folds words the same way before storing them, so the two must
  // stay in step.
  if (p == 5) {
    for (char& c : out) c = static_cast<char>(tb.toLower(static_cast<unsigned char>(c)));
  } else if ((p & 1) || p == 6) {
    out[0] = static_cast<char>(tb.toLower(static_cast<unsigned char>(out[0])));
  }
  return out;
}

std::string toInternalWord(const Editor& ed, std::string_view word) {
  std::string out(word);
  for (char& c : out) c = static_cast<char>(ed.search.tables.toInternal[static_cast<unsigned char>(c)]);
  return out;
}

std::string toDisplayWord(const Editor& ed, std::string_view word) {
  std::string out(word);
  for (char& c : out) c = static_cast<char>(ed.search.tables.toDisplay[static_cast<unsigned char>(c)]);
  return out;
}

// True means known, not correct: an entry with a replacement is a hit too, and the caller has to
// look at m->replacement. A hit by pattern leaves m as it was, because no entry stands behind it.
bool lookupWord(Editor& ed, std::string_view word, SpellMatch* m) {
  if (word.empty()) return false;
  SpellState& s = spellState(ed);
  if (EntryView e = findStem(s, word, [](const EntryView&) { return true; })) return remember(m, e);
  return suffixLookup(ed, s, word, m) || prefixLookup(ed, s, word, m) || patternLookup(ed, s, word);
}

bool checkWord(Editor& ed, std::string_view word, SpellMatch* m) {
  const CharTables& tb = ed.search.tables;
  // Cleared first, so m holds nothing from an earlier check when the word is unknown or matched by
  // a pattern.
  if (m) *m = SpellMatch{};
  if (checkFolded(ed, foldWordCase(tb, word), m)) return true;
  if (casePattern(tb, word) != 5) return false;
  // All capitals: as a capitalised word, then all in lower case.
  std::string w(word);
  // Starts at 1 to keep the capital: "NASA", not found as "nasa", is now tried as "Nasa".
  for (size_t i = 1; i < w.size(); ++i) w[i] = static_cast<char>(tb.toLower(static_cast<unsigned char>(w[i])));
  if (checkFolded(ed, w, m)) return true;
  w[0] = static_cast<char>(tb.toLower(static_cast<unsigned char>(w[0])));
  return checkFolded(ed, w, m);
}

}  // namespace jo
