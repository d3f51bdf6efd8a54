// Regular expressions on strings, for the macro language: whole-string
// matches that the group values read, and replacing every match.
#pragma once

#include <string>
#include <string_view>

namespace jo {

struct Editor;

// Whether pattern matches the whole of subject; a match is kept for
// matchGroupValue. 1, 0, or -1 when the pattern does not compile (reported).
int regexMatchString(Editor& ed, std::string_view subject, std::string_view pattern, bool ignoreCase);

// subject with every match of pattern replaced ("\&", "\0"-"\9", "\n", "\r",
// "\t" in replacement), at most 1023 bytes. 1, or -1 when the pattern does
// not compile (reported).
int regexReplaceString(Editor& ed, std::string_view subject, std::string_view pattern, std::string_view replacement,
                       bool ignoreCase, std::string& out);

// The last recorded match: n = 0 the string it was made in, 1-9 a group's
// text ("" when it took no part). False when there is nothing to give.
bool matchGroupValue(const Editor& ed, int n, std::string& out);

}  // namespace jo
