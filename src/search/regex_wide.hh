// The characters beyond ASCII of regular expressions on UTF-8 text: wide
// sets, the classes of such characters, and where their sequences begin.
#pragma once

#include <string>

#include "search/regex_pattern.hh"

namespace jo {

// Adds the code points lo to hi (both at or above 0x80).
void addWideRange(WideSet& ws, char32_t lo, char32_t hi);
// Adds the other-case partner of every letter in the set.
void foldWideCase(WideSet& ws);
// Sorts and merges the ranges, for the binary search of matching.
void finishWideSet(WideSet& ws);

// Whether code point cp (at or above 0x80) is in the set.
bool wideSetMatch(const WideSet& ws, char32_t cp, uint8_t wordMask);
// Whether code point cp (at or above 0x80) is in a class escape's class
// (an RxNode value) or one of the kWide* classes.
bool wideClassMatch(uint8_t cls, char32_t cp, uint8_t wordMask);

// Adds to first the bytes that can begin the set's multi-byte characters.
void addWideLeads(const WideSet& ws, CharSet& first);
// The UTF-8 form of cp.
void appendUtf8(std::string& out, char32_t cp);

}  // namespace jo
