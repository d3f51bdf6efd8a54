// The display fields of a frame: the virtual screen and its row records.
#pragma once

#include <cstdint>
#include <vector>

#include "core/hl_state.hh"

namespace jo {

struct Window;
struct Line;

inline constexpr uint16_t ROW_DIALOG = 0x02;
inline constexpr uint16_t ROW_MODE = 0x04;
inline constexpr uint16_t ROW_TEXT = 0x08;
inline constexpr uint16_t ROW_DOT = 0x10;
inline constexpr uint16_t ROW_REDRAW = 0x20;
inline constexpr uint16_t ROW_REGION_START = 0x100;
inline constexpr uint16_t ROW_REGION_END = 0x200;
inline constexpr uint16_t ROW_REGION_IN = 0x400;
inline constexpr uint16_t ROW_REGION = 0x700;

struct RowRecord {
  Window* owner = nullptr;
  const Line* line = nullptr;
  int drawnLength = 0;
  uint16_t kind = ROW_REDRAW;
  uint16_t lastScheme = 0;
  bool empty = false;  // drawn as a row below the buffer's end
  bool hlKnown = false;  // hlState holds the hilight state the row was drawn from
  HlState hlState;
  std::vector<uint8_t> chars;     // the cells as the terminal shows them, while all are bytes
  std::vector<uint16_t> schemes;  // the scheme value of each cell
  // Once the row has shown UTF-8 text: every cell's glyph, chars unused. A
  // screen of 8-bit text keeps to bytes, which the screen diff reads faster.
  std::vector<uint32_t> glyphs;
  uint32_t glyph(int c) const { return glyphs.empty() ? chars[c] : glyphs[c]; }
};

struct FrameView {
  std::vector<RowRecord> rows;
  int allocWidth = 0;
  bool pokeSet = false;
  int pokeTop = 0, pokeLeft = 0, pokeBottom = 0, pokeRight = 0;
  uint16_t topRow = 0;       // 1 while a menu line is shown
  uint16_t windowCount = 1;
  uint8_t group = 0;
  uint8_t frameFlags = 0;    // 0x01 made by create-frame
};

}  // namespace jo
