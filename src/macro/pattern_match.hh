// Whole-string and repeated regular-expression matching for the macro
// functions and the name lists. Stands in for the editor's own regular
// expressions until they land (replace with the search subsystem's engine).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace jo {

struct PatternGroups {
  std::vector<std::string> text;  // [0] the whole match
  std::vector<bool> set;
};

// -1 when the pattern does not compile, else 1 when it matches all of text.
int matchWhole(std::string_view pattern, std::string_view text, bool ignoreCase, PatternGroups* groups);
// text with every match of pattern replaced by replacement (with \& \0-\9 \n \r \t);
// false when the pattern does not compile.
bool replaceAll(std::string_view pattern, std::string_view text, std::string_view replacement, bool ignoreCase,
                std::string& out);

}  // namespace jo
