// A hilight token pattern: compiled elements and the matcher that tries them
// at one position of a line (greedy repeats, no backtracking).
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jo {

struct CharTables;

enum class ElemKind : uint8_t { Literal, Any, EndOfLine, Set, Word, BackRef };

inline constexpr uint8_t ELEM_NEGATED = 0x10;
inline constexpr uint8_t ELEM_OPTIONAL = 0x20;
inline constexpr uint8_t ELEM_REPEATED = 0x40;

struct PatternElem {
  ElemKind kind = ElemKind::Literal;
  uint8_t c = 0;      // literal character, or back-reference group
  uint8_t flags = 0;  // ELEM_*
  uint8_t group = 0;  // 1-9: this element's character is captured
  int16_t set = -1;   // index into HilightPattern::sets
};

struct HilightPattern {
  std::vector<PatternElem> elems;
  std::vector<std::bitset<256>> sets;
  int colorStart = 0;  // element where the coloured part starts (\{)
  int colorEnd = -1;   // element where it ends (\}); -1: the end
  int groups = 0;
  bool startOfLine = false;  // a leading "^"
  std::string literal;       // the literal characters it starts with
};

// Compiles text; on error returns false with the message (as shown) in err.
bool compilePattern(std::string_view text, bool foldCase, HilightPattern& out, std::string& err);

struct PatternMatch {
  int end = -1;  // offset after the whole match; -1: no match
  int colorBegin = 0, colorEnd = 0;
};

// Matches p at offset pos of text; wordMask selects the word characters.
PatternMatch matchPattern(const HilightPattern& p, std::string_view text, int pos, bool foldCase,
                          const CharTables& tables, uint8_t wordMask);

}  // namespace jo
