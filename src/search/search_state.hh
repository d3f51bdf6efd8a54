// Search state: the character tables, the remembered search string and its
// compiled pattern, and the record of the last match.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/char_tables.hh"
#include "search/regex_pattern.hh"

namespace jo {

// The last recorded match, read by the macro values of the groups.
struct MatchRecord {
  bool valid = false;
  std::string text;                                 // the string the match was made in
  std::vector<std::pair<int32_t, int32_t>> groups;  // [0] the match, [n] group n, relative to text
  int32_t groupCount = 0;
};

struct SearchState {
  CharTables tables;

  std::string pattern;  // the shared search string
  bool hasPattern = false;
  bool magic = false;       // entered as a regular expression
  bool ignoreCase = false;  // entered without exact mode
  RegexPattern regex;       // pattern compiled in magic mode
  bool reportErrors = true;
  int historyDefault = 0;  // 1 right after a replacement was entered

  MatchRecord match;           // of buffer searches and whole-string matches
  RegexPattern scratch;        // for replacing in strings
  RegexPattern whole;          // for whole-string matches
  RegexPattern callerPattern;  // for searches other parts make with their own pattern

  std::vector<char> joined;  // lines joined for matches across line ends

  void dropCompiled() {
    regex.drop();
    scratch.drop();
    whole.drop();
    callerPattern.drop();
  }
};

}  // namespace jo
