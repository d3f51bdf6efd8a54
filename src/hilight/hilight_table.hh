// Hilight tables: numbered token tables that colour text, with an index of
// their tokens by first literal character.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hilight/hilight_pattern.hh"

namespace jo {

inline constexpr uint8_t HT_FOLD_CASE = 0x01;
inline constexpr uint8_t HT_LOOK_BACK = 0x02;
inline constexpr uint8_t HT_SELECTOR = 0x08;

inline constexpr uint16_t TOK_WORD = 0x001;
inline constexpr uint16_t TOK_TO_EOL = 0x002;
inline constexpr uint16_t TOK_BRACKET = 0x004;
inline constexpr uint16_t TOK_CONTINUE = 0x008;
inline constexpr uint16_t TOK_IN_EOL = 0x010;
inline constexpr uint16_t TOK_FIRST_NONBLANK = 0x020;
inline constexpr uint16_t TOK_REPLACE = 0x040;
inline constexpr uint16_t TOK_BRANCH = 0x080;
inline constexpr uint16_t TOK_LINE_START = 0x100;
inline constexpr uint16_t TOK_COLUMNS = 0x400;
inline constexpr uint16_t TOK_BRANCH_LINE = 0x1000;

struct HilightToken {
  uint16_t type = 0;
  std::string source;  // the pattern as given, the token's key
  HilightPattern pattern;
  uint16_t scheme = 0;  // scheme value (number * 8), or for rules the indentation code
  std::string replace;
  // Brackets.
  HilightPattern close;
  std::string closeSource;
  std::string closeReplace;
  int ignore = -1;
  // Continuations.
  std::string cont;
  std::string contReplace;
  uint8_t hilno = 0;
  uint8_t from = 0, to = 0;  // column range
  bool removed = false;
};

struct HilightTable {
  uint8_t flags = 0;
  uint8_t lines = 0;
  uint8_t selector = 0;
  uint16_t scheme = 0;
  uint16_t truncScheme = 0;
  std::vector<HilightToken> tokens;
  // Token indices by their first literal character (folded in a
  // case-insensitive table), longest literal first; tokens that start with a
  // class or set are tried after them.
  std::array<std::vector<uint16_t>, 256> byFirst;
  std::vector<uint16_t> classStart;
  std::vector<uint16_t> columns;  // column ranges, by start column
  bool hasReplace = false;
  // Indentation rules: C-style parameters and the comment continuation.
  std::array<uint8_t, 8> cParams{0x84, 0, 0x84, 0x86, 0, 0, 0xC4, 0x41};
  std::string commentCont;

  bool foldCase() const { return flags & HT_FOLD_CASE; }
  // Adds or replaces the token with the same key; rebuilds the index.
  void put(HilightToken tok);
  // Removes the token with this key (a column range: "from"); false when none.
  bool remove(const std::string& key, uint16_t type);
  void reindex();
};

using HilightTables = std::array<std::unique_ptr<HilightTable>, 256>;

}  // namespace jo
