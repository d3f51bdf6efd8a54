// Scanning one line with a hilight table: the coloured runs of the line and
// the state it hands to the next line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hilight/hilight_table.hh"

namespace jo {

struct CharTables;

inline constexpr uint8_t HL_OPEN_NONE = 0, HL_OPEN_BRACKET = 1, HL_OPEN_CONTINUE = 2;

// What one line hands to the next: the table in force and an open token.
struct HlState {
  uint8_t table = 0;  // 0: the buffer's own table
  uint8_t open = HL_OPEN_NONE;
  uint8_t openTable = 0;
  uint8_t lineTable = 0;  // the table to go back to at the line end (0x1000 switches)
  uint16_t openToken = 0;
  bool operator==(const HlState&) const = default;
};

// A run of the line shown in one scheme value: source offsets [begin, end),
// shown as the source characters or, when text is set, as that text.
struct HlRun {
  int begin = 0, end = 0;
  uint16_t scheme = 0;
  const std::string* text = nullptr;
};

struct HlContext {
  const HilightTables& tables;
  uint8_t bufferTable;
  const CharTables& chars;
  uint8_t wordMask;
};

// Scans line from state start; appends its runs when runs is given.
HlState scanLine(const HlContext& cx, std::string_view line, HlState start, std::vector<HlRun>* runs);

}  // namespace jo
