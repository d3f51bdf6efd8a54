// The frame: a screen-sized set of windows.
#pragma once

#include <cstdint>

#include "core/frame_view.hh"

namespace jo {

struct Window;
struct Buffer;

struct Frame {
  Frame* next = nullptr;
  Window* windows = nullptr;
  Window* curWindow = nullptr;
  Buffer* curBuffer = nullptr;
  uint32_t id = 0;
  uint16_t width = 80;
  uint16_t lastRow = 23;  // rows minus one; the last row is the message line
  FrameView view;         // the display's own fields
};

}  // namespace jo
