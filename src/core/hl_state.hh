// The hilight state a line starts or ends in: which table, and what it left
// open (a bracket or a continuation). Rows of the screen keep the one they
// were drawn from, so it lives with the core records.
#pragma once

#include <cstdint>

namespace jo {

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

}  // namespace jo
