// Guesses for a misspelt word: the cost of turning it into a candidate and
// the ranked list of the best candidates.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace jo {

struct Editor;
struct CharTables;

// What it costs to turn word x into candidate y, at most limit; prefixOnly
// compares two first parts that should stay of the same length.
int guessCost(const CharTables& tb, std::string_view x, std::string_view y, int limit, bool prefixOnly = false);

// The guesses for a word in internal form, best first; 1, or -1 when the
// abort key stopped the search.
int makeGuesses(Editor& ed, std::string_view word, std::vector<std::string>& out);

}  // namespace jo
