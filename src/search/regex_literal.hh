// Matching a pattern that is a fixed run of bytes without the backtracking
// matcher: most searches are for a plain word.
#pragma once

#include "search/regex_pattern.hh"

namespace jo {

// Whether matchLiteral can answer for this pattern and these flags.
inline bool literalMatchApplies(const RegexPattern& rp, int flags) {
  return !rp.literal.empty() && !(flags & RXM_WHOLE) && !(rp.flags & RXF_ANCHORED);
}
// As matchPattern, for a pattern literalMatchApplies to.
int matchLiteral(RegexPattern& rp, const char* text, int length, int from, int to, int flags, const RegexEnv& env);

}  // namespace jo
