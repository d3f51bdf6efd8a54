// Checking a word against the dictionaries and rules, and the case rules
// that fold a word before it is looked up.
#pragma once

#include <string>
#include <string_view>

namespace jo {

struct Editor;
struct CharTables;

// The longest word checked; a longer one is unknown.
inline constexpr int kMaxSpellWord = 126;

struct SpellMatch {
  bool replacement = false;
  bool hasEntry = false;
  std::string entry;         // entryText of the matched entry
  std::string replacement_;  // the word that replaces it
};

// Bit 1 first upper, 2 first lower, 4 a later upper, 8 a later lower.
int casePattern(const CharTables& tb, std::string_view word);
// The word as it is looked up: a capital first letter folded, and all of
// it when it is all capitals.
std::string foldWordCase(const CharTables& tb, std::string_view word);
// Display form to internal form and back.
std::string toInternalWord(const Editor& ed, std::string_view word);
std::string toDisplayWord(const Editor& ed, std::string_view word);
bool isWordPunct(const CharTables& tb, unsigned char c);

// One lookup of the word as it is (dictionaries, rules, "*" rules).
bool lookupWord(Editor& ed, std::string_view word, SpellMatch* m);
// The whole check of a word in internal form (case folding, a final
// punctuation character, hyphenated parts, capitals).
bool checkWord(Editor& ed, std::string_view word, SpellMatch* m);

}  // namespace jo
