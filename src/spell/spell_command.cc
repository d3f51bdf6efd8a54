// The spell command: a word from the prompt or the buffer (or the next
// unknown one), then check, add, delete, guess or apply rules.
#include <string>
#include <vector>

#include "core/argument_source.hh"
#include "core/buffer.hh"
#include "core/char_tables.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "core/line.hh"
#include "display/message_line.hh"
#include "input/key_reader.hh"
#include "macro/variables.hh"
#include "search/search_state.hh"
#include "spell/buffer_words.hh"
#include "spell/spell_check.hh"
#include "spell/spell_guess.hh"
#include "spell/spell_mark.hh"
#include "spell/spell_messages.hh"
#include "spell/spell_state.hh"
#include "text/line_edit.hh"

namespace jo {
namespace {

// Runs the spell command, whose numeric argument is a set of these flags. cmd::spell gets a word
// from the prompt, the dot or scanForward, folds its case and passes it to one action: add,
// delete, guess, rules or the plain check. Answers go to the macro variable $result, as a code
// letter, a list between bars or a word. All of it works on the shared SpellState, so the
// dictionaries are loaded before a word is taken from the buffer or looked up.
constexpr unsigned SP_PROMPT = 0x001;
constexpr unsigned SP_SCAN = 0x002;
constexpr unsigned SP_ADD = 0x004;
constexpr unsigned SP_IGNORE = 0x008;
constexpr unsigned SP_REPLACEMENT = 0x010;
constexpr unsigned SP_GUESS = 0x020;
constexpr unsigned SP_RULES = 0x040;
constexpr unsigned SP_REPEATS = 0x080;
constexpr unsigned SP_ENTRY = 0x100;
constexpr unsigned SP_DELETE = 0x200;
constexpr int kMaxWord = kMaxSpellWord;
// Upper bound on the length of the guess list put in $result.
constexpr size_t kResultRoom = 1021;

// Returns 1 for success; scanForward subtracts 1 to turn it into its own "result already set"
// value of 0.
int result(Editor& ed, std::string_view text) {
  setVariable(ed, "$result", text);
  return 1;
}

// Repeats are found whatever their case and a final full stop: "The the.".
bool sameWord(Editor& ed, std::string_view a, std::string_view b) {
  const CharTables& tb = ed.search.tables;
  // One character at most comes off either side, before the lengths are compared.
  if (!a.empty() && isWordPunct(tb, static_cast<unsigned char>(a.back()))) a.remove_suffix(1);
  if (!b.empty() && isWordPunct(tb, static_cast<unsigned char>(b.back()))) b.remove_suffix(1);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (tb.toLower(static_cast<unsigned char>(a[i])) != tb.toLower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Forward from the word at the dot to the first word that is not correct.
// 1 with the word, 0 when the result is already set (end, repeat), -1 abort.
int scanForward(Editor& ed, unsigned n, BufferWord& w) {
  Window& wp = *ed.curWindow();
  Buffer& bp = *ed.curBuffer();
  SpellState& s = spellState(ed);
  Line* lp = wp.dotLine;
  int32_t no = wp.dotLineNo;
  s.previousWord.clear();
  // At the end of the buffer already: the walk would wrap to its start.
  if (lp == bp.head) return result(ed, "F") - 1;
  int p = wordStartAtDot(ed);
  int64_t steps = 0;
  for (;;) {
    while (p >= lp->length || !(isAlnum(ed, lp->uat(p)) || lp->at(p) == '.')) {
      // previousWord is kept across the line end, so a word that ends one line and begins the next
      // is found as a repeat. The abort test runs here, once a line.
      if (p >= lp->length) {
        lp = lp->next;
        ++no;
        p = 0;
        if (lp == bp.head) return result(ed, "F") - 1;
        if (repeatAborted(ed, ++steps)) return mlWrite(ed, ML_ABORT, "[Aborted]");
        continue;
      }
      // Anything but white space between two words means they are not a repeat, as in "the - the".
      if (!ed.search.tables.isSpace(lp->uat(p))) s.previousWord.clear();
      ++p;
    }
    readWordAt(ed, lp, no, p, w);
    p = w.end;
    // A number is not checked, and it also separates words for the repeat test.
    if (!w.hasLetter) {
      s.previousWord.clear();
      continue;
    }
    // Tested before the spelling, because a repeated word is usually correct and would be passed
    // over.
    if ((n & SP_REPEATS) && !s.previousWord.empty() && sameWord(ed, w.text, s.previousWord)) {
      showWordRegion(ed, w);
      wp.setDot(lp, no, w.end);
      wp.updateFlags |= UPD_MOVE;
      return result(ed, "D") - 1;
    }
    const std::string internal = toInternalWord(ed, w.text);
    // The length is tested first, so a word over the limit stops the scan as unknown without being
    // looked up.
    if (w.text.size() <= kMaxWord && checkWord(ed, internal, nullptr)) {
      if (n & SP_REPEATS) s.previousWord = w.text;
      continue;
    }
    showWordRegion(ed, w);
    wp.setDot(lp, no, w.end);
    wp.updateFlags |= UPD_MOVE;
    return 1;
  }
}

// A guess in the case of the word it is for: capitalised or all capitals.
std::string inCaseOf(Editor& ed, std::string guess, int pattern) {
  const CharTables& tb = ed.search.tables;
  // For a guess "paris", pattern 5 gives "PARIS" and pattern 9 gives "Paris"; other patterns
  // without a first capital leave it alone.
  if (pattern == 5) {
    for (char& c : guess) c = static_cast<char>(tb.toUpper(static_cast<unsigned char>(c)));
  } else if ((pattern & 1) && !guess.empty()) {
    guess[0] = static_cast<char>(tb.toUpper(static_cast<unsigned char>(guess[0])));
  }
  return guess;
}

int guesses(Editor& ed, const std::string& word, int pattern) {
  std::vector<std::string> list;
  if (makeGuesses(ed, word, list) < 0) return mlWrite(ed, ML_ABORT, "[Aborted]");
  // The list has a bar at both ends, as in "|one|two|", and is a lone "|" when there are no
  // guesses.
  std::string out = "|";
  for (const std::string& g : list) {
    std::string d = toDisplayWord(ed, inCaseOf(ed, g, pattern));
    // Stops before a guess that would not fit whole. The list is ranked, so the weakest guesses
    // are the ones lost.
    if (out.size() + d.size() + 1 > kResultRoom) break;
    out += d;
    out += '|';
  }
  return result(ed, out);
}

int insertLine(Editor& ed, const std::string& word) {
  bool failed = false;
  insertText(ed, toDisplayWord(ed, word) + "\n", 0, InsUndo::Inserted, &failed);
  return failed ? 0 : 1;
}

// Every correct form the rules make of the word, one a line.
int listDerivations(Editor& ed, const std::string& word) {
  // Tested up front, before any form is worked out or inserted.
  if (mustBeEditable(ed) <= 0) return 0;
  SpellRules& rules = spellState(ed).rules;
  if (checkWord(ed, word, nullptr) && !insertLine(ed, word)) return 0;
  std::string out, out2;
  for (int i = 0; i < kRuleLetters; ++i) {
    const bool prefix = rules.isPrefix(i);
    for (const SpellRule& r : rules.letters[i].rules) {
      if (!(prefix ? applyPrefix(&ed, r, word, out) : applySuffix(&ed, r, word, out))) continue;
      // A rule can fit the spelling of a word that lacks its letter, so the form counts only if
      // the dictionaries accept it.
      if (!checkWord(ed, out, nullptr)) continue;
      if (!insertLine(ed, out)) return 0;
      // Combined forms grow from a prefixed form that has itself passed the check.
      if (!prefix || !rules.combines(i)) continue;
      for (int j = 0; j < kRuleLetters; ++j) {
        if (!rules.isSuffix(j) || !rules.combines(j)) continue;
        for (const SpellRule& r2 : rules.letters[j].rules)
          if (applySuffix(&ed, r2, out, out2) && checkWord(ed, out2, nullptr) && !insertLine(ed, out2)) return 0;
      }
    }
  }
  return 1;
}

int applyLetter(Editor& ed, const std::string& word) {
  int c = 0;
  int r = fetchCharArgument(ed, "Rule flag: ", c);
  if (r <= 0) return r;
  const int i = SpellRules::indexOf(c);
  if (i < 0) return 0;
  SpellRules& rules = spellState(ed).rules;
  std::string out;
  // The first rule of the letter that applies gives the answer; when none does, $result is set to
  // empty text.
  for (const SpellRule& rule : rules.letters[i].rules)
    if (rules.isPrefix(i) ? applyPrefix(&ed, rule, word, out) : applySuffix(&ed, rule, word, out))
      return result(ed, toDisplayWord(ed, out));
  return result(ed, "");
}

int addWord(Editor& ed, unsigned n, const std::string& word) {
  std::string second;
  int r = fetchArgument(ed, "Enter flags", 0, second, kMaxWord);
  // An empty answer is accepted and adds the word with no flags.
  if (r < 0) return r;
  if (word.size() > kMaxWord) return mlWrite(ed, ML_ERROR, spellmsg::kWordTooLong);
  SpellState& s = spellState(ed);
  // The head of the list is the dictionary listed last, so that is where new words go.
  SpellDictionary* d = (n & SP_IGNORE) ? s.ignore.get() : s.dictionaries.get();
  if (!d) return mlWrite(ed, ML_ERROR, spellmsg::kNoDictionaries);
  // Room is tested before adding, so a full dictionary gets its own message naming the file.
  if (!dictionaryHasRoom(*d, word.size() + second.size()))
    return mlWrite(ed, ML_ERROR, spellmsg::kDictionaryFull, d->fileName.c_str());
  // second holds rule letters, or the replacing word when SP_REPLACEMENT is set; that flag tells
  // addEntry which.
  if (!addEntry(*d, word, toInternalWord(ed, second), n & SP_REPLACEMENT))
    return mlWrite(ed, ML_ERROR, spellmsg::kWordTooLong);
  redrawSpellMarks(ed);
  return 1;
}

// Without SP_IGNORE the word is removed from all listed dictionaries, since a copy left in one
// would keep it known. A word that is found nowhere still gives success.
int deleteWord(Editor& ed, unsigned n, const std::string& word) {
  SpellState& s = spellState(ed);
  if (n & SP_IGNORE) {
    if (s.ignore) deleteEntry(*s.ignore, word);
  } else {
    for (SpellDictionary* d = s.dictionaries.get(); d; d = d->next.get()) deleteEntry(*d, word);
  }
  redrawSpellMarks(ed);
  return 1;
}

// Takes the unfolded word, because checkWord does its own folding and needs the capitals. The code
// is "E" for unknown, "O" for known and "A" for an entry with a replacement, so "teh" stored with
// "the" gives "Athe".
int plainCheck(Editor& ed, unsigned n, const std::string& internal) {
  SpellMatch m;
  if (internal.size() > kMaxWord || !checkWord(ed, internal, &m)) return result(ed, "E");
  std::string out = m.replacement ? "A" : "O";
  if ((n & SP_ENTRY) && m.hasEntry)
    out += toDisplayWord(ed, m.entry);
  else if (m.replacement)
    out += toDisplayWord(ed, m.replacement_);
  return result(ed, out);
}

}  // namespace

namespace cmd {

int spell(Editor& ed, int, int n) {
  const unsigned flags = static_cast<unsigned>(n);
  std::string word;
  if (flags & SP_PROMPT) {
    int r = fetchArgument(ed, "Enter word", 0, word, kMaxWord);
    if (r <= 0) return r < 0 ? r : 0;
  }
  if (loadAllDictionaries(ed) <= 0) return 0;
  if (!(flags & SP_PROMPT)) {
    BufferWord w;
    if (flags & SP_SCAN) {
      int r = scanForward(ed, flags, w);
      if (r <= 0) return r == 0 ? 1 : r;  // 0: the result says it all
    } else {
      if (!wordAtPoint(ed, w)) return 0;
      // "N" tells the macro that there is a word at the dot but it has no letter to check.
      if (!w.hasLetter) return result(ed, "N");
      showWordRegion(ed, w);
    }
    word = w.text;
  }
  const std::string internal = toInternalWord(ed, word);
  const std::string folded = foldWordCase(ed.search.tables, internal);
  // The actions are tried in this order and the first flag set wins, so add together with guess
  // just adds.
  if (flags & SP_ADD) return addWord(ed, flags, folded);
  if (flags & SP_DELETE) return deleteWord(ed, flags, folded);
  // The case comes from the unfolded word; folded has already lost the capitals that the guesses
  // are to get back.
  if (flags & SP_GUESS) return guesses(ed, folded, casePattern(ed.search.tables, internal));
  if (flags & SP_RULES) return (flags & SP_ENTRY) ? listDerivations(ed, folded) : applyLetter(ed, folded);
  return plainCheck(ed, flags, internal);
}

}  // namespace cmd
}  // namespace jo
