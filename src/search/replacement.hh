// Replacement texts: group references and case escapes.
#pragma once

#include <string>
#include <string_view>

#include "search/search_state.hh"

namespace jo {

// The text that replaces a match: in magic mode "\&", "\0"-"\9", "\n", "\r",
// "\t", and with caseEscapes "\u", "\l", "\c" before a group; otherwise
// repl as it is. In UTF-8 text (utf8) the case escapes change letters
// beyond ASCII too.
std::string expandReplacement(const CharTables& tb, std::string_view repl, const MatchRecord& m, bool magic,
                              bool caseEscapes = true, bool utf8 = false);
// Control characters as "^X", for prompts.
std::string printableText(std::string_view s);

}  // namespace jo
