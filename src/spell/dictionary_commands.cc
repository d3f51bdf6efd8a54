// The dictionary commands: add-dictionary, delete-dictionary,
// save-dictionary and add-spell-rule.
#include <string>

#include "core/argument_source.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "display/message_line.hh"
#include "input/prompt.hh"
#include "macro/macro_exec.hh"
#include "spell/find_words.hh"
#include "spell/spell_check.hh"
#include "spell/spell_messages.hh"
#include "spell/spell_state.hh"
#include "text/line_edit.hh"

namespace jo {
namespace {

// Carries out the commands that list, drop and save dictionaries and that set up spell rules.
// Names are resolved against the dictionary list in the spell state, and the rules live in that
// same state. The argument n steers every command: addDictionary looks at its sign,
// deleteDictionary and saveDictionary read it as bits, and addSpellRule clears all rules when it
// is 0. Negative results from prompts and saves are mostly handed on, so that an abort is told
// apart from a plain failure.
constexpr int kNameLength = 1024;
constexpr int kRuleTextLength = 128;

int fetchDictionaryName(Editor& ed, std::string& name) {
  return fetchArgument(ed, "Dictionary name", MLI_FILE, name, kNameLength);
}

// A listed dictionary by the name given or the file it leads to.
SpellDictionary* listedByName(Editor& ed, const std::string& name) {
  if (SpellDictionary* d = findDictionary(ed, name)) return d;
  bool found = false;
  std::string full = locateDictionary(ed, name, &found);
  return found ? findDictionary(ed, full) : nullptr;
}

// A result of 1 comes with a non-null d; the callers return any other result at once.
int fetchListed(Editor& ed, SpellDictionary*& d) {
  std::string name;
  int r = fetchDictionaryName(ed, name);
  if (r <= 0) return r;
  d = listedByName(ed, name);
  return d ? 1 : mlWrite(ed, ML_ERROR, spellmsg::kFailedToFind, name.c_str());
}

// The dictionary's entries into the current buffer, after its name.
int listEntries(Editor& ed, SpellDictionary& d) {
  if (mustBeEditable(ed) <= 0) return 0;
  std::string text = "Dictionary: " + d.fileName + "\n\n";
  forEachEntry(d, [&](const EntryView& e) {
    text += toDisplayWord(ed, entryText(e));
    text += '\n';
  });
  bool failed = false;
  insertText(ed, text, 0, InsUndo::Inserted, &failed);
  return failed ? 0 : 1;
}

// 1 saved or nothing to save, 0 stop (failed or refused), -1 aborted.
int saveBeforeDelete(Editor& ed, SpellDictionary& d) {
  int r = saveDictionary(ed, d, false);
  // A result of 2 stops the deletion here, while the save command below counts it as success.
  return r == 1 ? 1 : r < 0 ? -1 : 0;
}

int yesNoArgument(Editor& ed, std::string_view prompt) {
  // When arguments come from a macro line, the answer is text: a leading y or Y or a nonzero
  // number means yes, while "0" and an empty answer mean no.
  if (!ed.macro.argFromLine) return ml_yes_no(ed, prompt);
  std::string answer;
  int r = fetchArgument(ed, prompt, 0, answer, 16);
  if (r < 0) return r;
  return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y' || parseMacroInt(answer) != 0) ? 1 : 0;
}

}  // namespace

namespace cmd {

int addDictionary(Editor& ed, int, int n) {
  std::string name;
  int r = fetchDictionaryName(ed, name);
  if (r <= 0) return r;
  bool found = false;
  std::string full = locateDictionary(ed, name, &found);
  // Both the located file name and the name as typed are tried, so that a dictionary already
  // listed is not listed again.
  SpellDictionary* d = findDictionary(ed, full);
  if (!d) d = findDictionary(ed, name);
  if (!d) {
    // A missing file is an error only when the entries are to be shown; otherwise the dictionary
    // is listed all the same.
    if (n < 0 && !found) return mlWrite(ed, ML_ERROR, spellmsg::kFailedToFind, name.c_str());
    d = &listDictionary(ed, full, n == 0 || !found);
  }
  if (n >= 0) return 1;
  SpellDictionary* listed = d;
  if (loadAllDictionaries(ed) <= 0) return 0;
  return listEntries(ed, *listed);
}

int deleteDictionary(Editor& ed, int, int n) {
  SpellState& s = spellState(ed);
  endFindWords(ed);
  // Bit 4 drops the ignore dictionary, bit 2 every listed one, and bit 1 saves before dropping. So
  // 4 stops after the ignore words, 7 does all three, and 1 saves and drops one named dictionary.
  if (n & 0x04) {
    s.ignore.reset();
    if (!(n & 0x02)) return 1;
  }
  if (n & 0x02) {
    // Takes the head of the list each time, so dropDictionary must unlink it for the loop to end.
    // If a save stops the loop, the dictionaries before it are already gone.
    while (SpellDictionary* d = s.dictionaries.get()) {
      if (n & 0x01) {
        int r = saveBeforeDelete(ed, *d);
        if (r <= 0) return r;
      }
      dropDictionary(ed, d);
    }
    return 1;
  }
  SpellDictionary* d = nullptr;
  int r = fetchListed(ed, d);
  if (r <= 0) return r;
  if ((n & 0x01) && (r = saveBeforeDelete(ed, *d)) <= 0) return r;
  dropDictionary(ed, d);
  return 1;
}

int saveDictionary(Editor& ed, int, int n) {
  const bool ask = n & 0x01;
  if (n & 0x02) {
    int result = 1;
    for (SpellDictionary* d = spellState(ed).dictionaries.get(); d; d = d->next.get()) {
      int r = jo::saveDictionary(ed, *d, ask);
      if (r < 0) return r;
      // A failure is remembered while the others still get their turn; only an abort ends the
      // loop.
      if (r == 0) result = 0;
    }
    return result;
  }
  SpellDictionary* d = nullptr;
  int r = fetchListed(ed, d);
  if (r <= 0) return r;
  r = jo::saveDictionary(ed, *d, ask);
  return r == 2 ? 1 : r;
}

int addSpellRule(Editor& ed, int f, int n) {
  SpellRules& rules = spellState(ed).rules;
  if (n == 0) {
    rules.clear();
    return 1;
  }
  int c = 0;
  int r = fetchCharArgument(ed, "Rule flag: ", c);
  if (r <= 0) return r < 0 ? r : mlWrite(ed, ML_ERROR, spellmsg::kInvalidRuleFlag);
  // With f set, '-' and '#' are not handled here but go on to the letter lookup below.
  if (!f && c == '-') {
    if ((r = yesNoArgument(ed, "Enable hyphen")) < 0) return r;
    rules.hyphenCheck = r == 1;
    return 1;
  }
  if (!f && c == '#') {
    std::string score;
    if ((r = fetchArgument(ed, "Guess score", 0, score, 16)) <= 0) return r;
    rules.scoreLimit = static_cast<int>(parseMacroInt(score));
    return 1;
  }
  // Such a rule is a pattern alone, so no ending, removal or addition is asked for.
  if (c == '*') {
    std::string pattern;
    if ((r = fetchArgument(ed, "Rule", 0, pattern, kRuleTextLength)) <= 0) return r;
    auto rule = std::make_shared<RuleEnding>();
    rule->text = pattern;
    rule->useRegex = true;
    rules.wordRules.push_back(std::move(rule));
    return 1;
  }
  const int letter = SpellRules::indexOf(c);
  if (letter < 0) return mlWrite(ed, ML_ERROR, spellmsg::kInvalidRuleFlag);
  std::string ending, remove, append;
  if ((r = fetchArgument(ed, "Ending", 0, ending, kRuleTextLength)) < 0) return r;
  // Compiled only to report a bad ending before the other prompts; the result is discarded and
  // addRule gets the text. Empty answers are accepted for all three parts, as only an abort
  // returns early.
  RuleEnding check;
  if (!compileEnding(ending, check)) return mlWrite(ed, ML_ERROR, spellmsg::kNoClosingBracket);
  if ((r = fetchArgument(ed, "Remove", 0, remove, kRuleTextLength)) < 0) return r;
  if ((r = fetchArgument(ed, "Append", 0, append, kRuleTextLength)) < 0) return r;
  addRule(rules, letter, n, ending, remove, append);
  return 1;
}

}  // namespace cmd
}  // namespace jo
