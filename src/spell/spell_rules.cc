// Rule letters, compiled endings and applying a rule forward and in reverse.
#include "spell/spell_rules.hh"

#include "core/editor.hh"
#include "search/buffer_search.hh"

namespace jo {
namespace {

// Reads a bracket expression from text[i] (just after "["); the index after
// its "]", or npos when it does not close.
size_t readBracket(std::string_view text, size_t i, std::bitset<256>& set) {
  bool negate = false;
  if (i < text.size() && text[i] == '^') {
    negate = true;
    ++i;
  }
  // A "]" right after "[" or "[^" is an ordinary member: "[]a]" holds "]" and "a".
  bool first = true;
  while (i < text.size() && (first || text[i] != ']')) {
    first = false;
    unsigned char lo = static_cast<unsigned char>(text[i]);
    if (lo == '\\' && i + 1 < text.size()) lo = static_cast<unsigned char>(text[++i]);
    unsigned char hi = lo;
    // A "-" makes a range only with a character other than "]" behind it, so "[a-]" holds "a" and
    // "-". A range whose end lies below its start adds nothing.
    if (i + 2 < text.size() && text[i + 1] == '-' && text[i + 2] != ']') {
      hi = static_cast<unsigned char>(text[i + 2]);
      i += 2;
    }
    // The counter is wider than a char; an unsigned char could never pass 255 and the loop would
    // not end.
    for (unsigned c = lo; c <= hi; ++c) set.set(c);
    ++i;
  }
  if (i >= text.size()) return std::string_view::npos;
  if (negate) set.flip();
  return i + 1;
}

// Without an editor the matching falls back on the default character tables, so rules can be
// applied with a null ed.
RegexEnv envFor(Editor* ed) {
  if (ed) return searchEnv(*ed);
  RegexEnv env;
  env.tables = &defaultCharTables();
  return env;
}

bool endsWith(std::string_view w, std::string_view s) {
  return w.size() >= s.size() && w.substr(w.size() - s.size()) == s;
}

}  // namespace

void SpellRules::clear() {
  for (RuleLetter& l : letters) l = RuleLetter{};
  wordRules.clear();
  hyphenCheck = true;
  scoreLimit = kDefaultScoreLimit;
  maxPrefixChange = 0;
}

// Each bracket, dot, escaped or plain character becomes one set, so "[^aeiou]y" has two positions.
// On false, out keeps the positions read before the open bracket.
bool compileEnding(std::string_view text, RuleEnding& out) {
  out.text.assign(text);
  out.positions.clear();
  out.useRegex = false;
  for (size_t i = 0; i < text.size();) {
    std::bitset<256> set;
    char c = text[i];
    if (c == '[') {
      i = readBracket(text, i + 1, set);
      if (i == std::string_view::npos) return false;
    } else if (c == '.') {
      set.set();
      ++i;
    } else if (c == '\\' && i + 1 < text.size()) {
      set.set(static_cast<unsigned char>(text[i + 1]));
      i += 2;
    } else if (c == '*' || c == '+' || c == '?' || c == '$' || c == '^' || c == '\\') {
      // Repetitions and anchors: the regex engine matches, positions count the rest.
      out.useRegex = true;
      // No position is added: "ab*" counts two, and that count decides how much of a word the
      // callers cut out to match.
      ++i;
      continue;
    } else {
      set.set(static_cast<unsigned char>(c));
      ++i;
    }
    out.positions.push_back(set);
  }
  return true;
}

// The argument letter is an index into letters, not a character. Bit 2 of |n| is the combine flag:
// -2 gives a combining prefix, 1 a plain suffix, 3 a combining suffix. The type is set anew by
// every call, so the last rule added decides it for the whole letter.
void addRule(SpellRules& rules, int letter, int n, std::string_view ending, std::string_view remove,
             std::string_view append) {
  RuleLetter& l = rules.letters[letter];
  l.type = static_cast<uint8_t>((n < 0 ? RULE_PREFIX : RULE_SUFFIX) | (((n < 0 ? -n : n) & 2) ? RULE_COMBINE : 0));
  SpellRule r;
  r.remove.assign(remove);
  r.append.assign(append);
  r.removeLength = static_cast<int>(remove.size());
  r.appendLength = static_cast<int>(append.size());
  r.lengthChange = r.appendLength - r.removeLength;
  // Keeps the largest growth by a prefix rule; only clear() lowers it again.
  if (n < 0 && r.lengthChange > rules.maxPrefixChange) rules.maxPrefixChange = r.lengthChange;
  size_t at = l.rules.size();
  for (size_t i = 0; i < l.rules.size(); ++i)
    if (l.rules[i].ending->text == ending) {
      r.ending = l.rules[i].ending;
      // Rules sharing an ending stay next to each other in the order they were added: with endings
      // y, y, e a third y goes in at index 2.
      at = i + 1;
      while (at < l.rules.size() && l.rules[at].ending == r.ending) ++at;
      break;
    }
  if (!r.ending) {
    r.ending = std::make_shared<RuleEnding>();
    compileEnding(ending, *r.ending);
  }
  l.rules.insert(l.rules.begin() + static_cast<long>(at), std::move(r));
}

// The regex is kept in the ending, which is why e is not const. A pattern that fails to compile
// counts as no match.
bool endingMatches(Editor* ed, RuleEnding& e, std::string_view text) {
  if (e.useRegex) {
    RegexEnv env = envFor(ed);
    if (compilePattern(e.regex, e.text, false, env)) return false;
    int len = static_cast<int>(text.size());
    return matchPattern(e.regex, text.data(), len, 0, len, RXM_WHOLE | RXM_BUF_START | RXM_BUF_END, env) > 0;
  }
  if (text.size() != e.positions.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (!e.positions[i].test(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

// The ending is tested on the whole word, before anything is removed, and may be longer than the
// removed text. With ending "[^aeiou]y", remove "y" and append "ies", "try" matches on "ry" and
// becomes "tries".
bool applySuffix(Editor* ed, const SpellRule& r, std::string_view word, std::string& out) {
  const size_t k = static_cast<size_t>(r.endingPositions());
  if (word.size() < k || word.size() < static_cast<size_t>(r.removeLength)) return false;
  if (!endingMatches(ed, *r.ending, word.substr(word.size() - k))) return false;
  out.assign(word.substr(0, word.size() - static_cast<size_t>(r.removeLength)));
  out += r.append;
  return !out.empty();
}

bool applyPrefix(Editor* ed, const SpellRule& r, std::string_view word, std::string& out) {
  const size_t k = static_cast<size_t>(r.endingPositions());
  if (word.size() < k || word.size() < static_cast<size_t>(r.removeLength)) return false;
  if (!endingMatches(ed, *r.ending, word.substr(0, k))) return false;
  // The result is written before the rest of word is read, so word must not be a view of out.
  out = r.append;
  out += word.substr(static_cast<size_t>(r.removeLength));
  return !out.empty();
}

// Undoes applySuffix: "tries" loses "ies", gets "y" back, and "try" must then match the ending
// with "ry". The stem is written before that test, so on false it may hold a rejected candidate.
bool stripSuffix(Editor* ed, const SpellRule& r, std::string_view word, std::string& stem) {
  if (!endsWith(word, r.append)) return false;
  const size_t base = word.size() - static_cast<size_t>(r.appendLength);
  const size_t len = base + static_cast<size_t>(r.removeLength);
  const size_t k = static_cast<size_t>(r.endingPositions());
  // A word that is nothing but the append text has no stem. The length test also keeps len - k
  // from wrapping below zero.
  if (base == 0 || len < k) return false;
  stem.assign(word.substr(0, base));
  stem += r.remove;
  return endingMatches(ed, *r.ending, std::string_view(stem).substr(len - k));
}

// The ending is tested at the start of the rebuilt stem: with append "un" and nothing to remove,
// "undo" gives "do".
bool stripPrefix(Editor* ed, const SpellRule& r, std::string_view word, std::string& stem) {
  if (!word.starts_with(r.append)) return false;
  const size_t rest = word.size() - static_cast<size_t>(r.appendLength);
  const size_t k = static_cast<size_t>(r.endingPositions());
  if (rest == 0 || rest + static_cast<size_t>(r.removeLength) < k) return false;
  stem = r.remove;
  stem += word.substr(static_cast<size_t>(r.appendLength));
  return endingMatches(ed, *r.ending, std::string_view(stem).substr(0, k));
}

bool lettersHave(std::string_view letters, char c) { return letters.find(c) != std::string_view::npos; }

// In "AB_CD" the letters A and B share a group, A and C do not. When a equals b, one occurrence is
// enough.
bool groupHas(std::string_view letters, char a, char b) {
  size_t p = 0;
  while (p <= letters.size()) {
    size_t e = letters.find('_', p);
    if (e == std::string_view::npos) e = letters.size();
    std::string_view g = letters.substr(p, e - p);
    if (lettersHave(g, a) && lettersHave(g, b)) return true;
    p = e + 1;
  }
  return false;
}

}  // namespace jo
