// Searching a buffer with the shared search string or any pattern: exact
// strings and regular expressions, forward and backward, across line ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/window.hh"

namespace jo {

struct Editor;
struct RegexPattern;
struct RegexEnv;

// searchBuffer flags.
inline constexpr int SRCH_REGEX = 0x01;
inline constexpr int SRCH_AT_START = 0x02;  // leave the dot at the match's start
inline constexpr int SRCH_QUIET = 0x04;     // do not report a compile error
inline constexpr int SRCH_EXACT = 0x08;     // case-sensitive
inline constexpr int SRCH_BACKWARD = 0x10;

struct MatchSpan {
  Position start, end;
};

// What one search looks for.
struct SearchSpec {
  std::string_view text;          // the exact string (unused for regular expressions)
  RegexPattern* regex = nullptr;  // compiled: a regular-expression search
  bool ignoreCase = false;
  bool backward = false;
};

// Finds the next match from `from`; 1 found, 0 not, -1 aborted. lineLimit 0
// means no limit.
int findMatch(Editor& ed, const SearchSpec& spec, Position from, int lineLimit, MatchSpan& out);

// "[Regular expression too complex]": a match that took too many steps
// gave up (RegexPattern::tooComplex); returns the failure result.
int reportTooComplex(Editor& ed);

// The search environment of the current buffer (tables, word mask, abort poll).
RegexEnv searchEnv(Editor& ed);

// Enters text as the shared search string with the current buffer's exact
// and magic modes; in magic mode compiles it. 1, or the failure result.
int setSearchString(Editor& ed, std::string_view text, bool magic, bool ignoreCase, bool quiet);
// Compiles the shared string again when the tables or mask moved under it.
int ensureSearchCompiled(Editor& ed, bool quiet);

// The shared search, n times (or once within a line limit), from the dot:
// moves the dot, records and shows the match. 1, 0 (not found, reported
// unless quiet) or -1.
int runSearch(Editor& ed, int n, bool backward, bool dotAtStart, bool quiet);

// Moves the dot after a match and shows the match as the region.
void showMatch(Editor& ed, const MatchSpan& m, bool dotAtStart);

// The operation behind search-buffer, for other parts: 1 found, 0 not
// found, -2 incomplete regular expression, -1 other compile errors or abort.
// Given the shared search string itself (ed.search.pattern), its magic and
// case flags follow flags; any other pattern leaves the shared string alone.
int searchBuffer(Editor& ed, std::string_view pattern, int lineLimit, int flags, MatchSpan* out);

}  // namespace jo
