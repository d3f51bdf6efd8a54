// Affix rules: per rule letter a type and a list of prefix or suffix rules,
// and the "*" rules that accept whole words matching a pattern.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "search/regex_pattern.hh"

namespace jo {

struct Editor;

inline constexpr uint8_t RULE_PREFIX = 1;
inline constexpr uint8_t RULE_SUFFIX = 2;
inline constexpr uint8_t RULE_COMBINE = 4;
inline constexpr int kRuleLetters = 58;  // "A" to "z"
inline constexpr int kDefaultScoreLimit = 60;

// A rule's ending, compiled once and shared by the rules that name it: one
// set of characters per position, or a pattern the regex engine matches.
struct RuleEnding {
  std::string text;
  std::vector<std::bitset<256>> positions;
  bool useRegex = false;
  RegexPattern regex;
  int size() const { return static_cast<int>(positions.size()); }
};

struct SpellRule {
  std::shared_ptr<RuleEnding> ending;
  std::string remove, append;
  int removeLength = 0, appendLength = 0, lengthChange = 0;
  int guessCost = 0;  // scratch for the guesser
  int endingPositions() const { return ending->size(); }
};

struct RuleLetter {
  uint8_t type = 0;
  std::vector<SpellRule> rules;
};

struct SpellRules {
  std::array<RuleLetter, kRuleLetters> letters{};
  std::vector<std::shared_ptr<RuleEnding>> wordRules;  // "*": whole words matching a pattern
  bool hyphenCheck = true;
  int scoreLimit = kDefaultScoreLimit;
  int maxPrefixChange = 0;

  void clear();
  static int indexOf(int c) { return c >= 'A' && c <= 'z' && c != '_' ? c - 'A' : -1; }
  static char letterAt(int i) { return static_cast<char>('A' + i); }
  bool isPrefix(int i) const { return letters[i].type & RULE_PREFIX; }
  bool isSuffix(int i) const { return letters[i].type & RULE_SUFFIX; }
  bool combines(int i) const { return letters[i].type & RULE_COMBINE; }
};

// Compiles an ending; false when a bracket does not close.
bool compileEnding(std::string_view text, RuleEnding& out);
// Adds a rule behind one with the same ending, or at the end; n < 0 a
// prefix letter, n > 0 a suffix one, |n| & 2 it may combine.
void addRule(SpellRules& rules, int letter, int n, std::string_view ending, std::string_view remove,
             std::string_view append);

// Whether text (exactly the ending's length) matches the ending.
bool endingMatches(Editor* ed, RuleEnding& e, std::string_view text);
// Applies the rule forward; false when its ending does not fit.
bool applySuffix(Editor* ed, const SpellRule& r, std::string_view word, std::string& out);
bool applyPrefix(Editor* ed, const SpellRule& r, std::string_view word, std::string& out);
// The stem a word would come from by the rule, when the word carries the
// rule's append text and the stem its ending.
bool stripSuffix(Editor* ed, const SpellRule& r, std::string_view word, std::string& stem);
bool stripPrefix(Editor* ed, const SpellRule& r, std::string_view word, std::string& stem);

// Whether letters hold the letter c; with group set, whether some
// "_"-separated group holds both c and group.
bool lettersHave(std::string_view letters, char c);
bool groupHas(std::string_view letters, char a, char b);

}  // namespace jo
