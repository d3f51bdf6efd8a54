// The window: one buffer shown inside one frame, with its own dot, mark and top line.
#pragma once

#include <cstdint>

#include "core/line.hh"
#include "core/window_view.hh"

namespace jo {

struct Buffer;

// What a window needs redrawn; editing code ORs these in, the screen update clears them.
inline constexpr uint32_t UPD_REFRAME = 0x00001;
inline constexpr uint32_t UPD_RESIZE = 0x00002;
inline constexpr uint32_t UPD_MOVE = 0x00004;
inline constexpr uint32_t UPD_COLUMN = 0x00008;
inline constexpr uint32_t UPD_LINES = 0x00010;
inline constexpr uint32_t UPD_MODE = 0x00020;
inline constexpr uint32_t UPD_LINE_SCROLL = 0x00040;
inline constexpr uint32_t UPD_HARD = 0x00080;
inline constexpr uint32_t UPD_BAR_0 = 0x00100;  // parts 0..6 are UPD_BAR_0 << part
inline constexpr uint32_t UPD_REGION = 0x08000;
inline constexpr uint32_t UPD_HAS_REGION = 0x10000;
inline constexpr uint32_t UPD_REHILIGHT = 0x20000;
inline constexpr uint32_t UPD_NEW_BUFFER = 0x1CA4;
inline constexpr uint32_t UPD_ALL = 0x7F22;
inline constexpr uint32_t UPD_NEW_TOP = 0x21C00;

struct Position {
  Line* line = nullptr;
  int32_t lineNo = 0;
  uint16_t offset = 0;
};

struct Window {
  uint32_t updateFlags = UPD_ALL;
  Window* next = nullptr;
  Window* prev = nullptr;
  Buffer* buffer = nullptr;
  Line* dotLine = nullptr;
  Line* markLine = nullptr;  // null: no mark
  int32_t topLineNo = 0;
  int32_t dotLineNo = 0;
  int32_t markLineNo = 0;
  uint32_t id = 0;
  uint16_t dotOffset = 0;
  uint16_t markOffset = 0;
  uint16_t topRow = 0;
  uint16_t leftCol = 0;
  uint16_t depth = 0;  // text rows, mode line excluded
  uint16_t width = 0;
  uint16_t lineScroll = 0;
  uint16_t scroll = 0;
  uint16_t flags = 0;
  int32_t goalColumn = 0;  // display column kept by line motion
  WindowView view;         // the display's own fields

  Position dot() const { return {dotLine, dotLineNo, dotOffset}; }
  Position mark() const { return {markLine, markLineNo, markOffset}; }
  void setDot(Line* lp, int32_t no, int off) {
    dotLine = lp;
    dotLineNo = no;
    dotOffset = static_cast<uint16_t>(off);
  }
  void setMark(Line* lp, int32_t no, int off) {
    markLine = lp;
    markLineNo = no;
    markOffset = static_cast<uint16_t>(off);
  }
};

}  // namespace jo
