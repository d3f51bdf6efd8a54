// The display fields of a window: its full rectangle, scroll bar and the
// state the screen update keeps between updates.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace jo {

struct Buffer;

struct WindowView {
  uint16_t totalWidth = 0;   // text columns plus the bar
  uint16_t totalHeight = 0;  // text rows plus the mode line
  uint16_t margin = 1;       // horizontal-scroll margin
  uint16_t barFlags = 0;
  std::array<uint16_t, 7> barEnds{};  // row after each bar part
  int16_t reframeRow = 0;
  Buffer* lastBuffer = nullptr;
  std::string modeLineText;
  int thumbStart = 0, thumbEnd = 0;   // rows into the shaft
};

}  // namespace jo
