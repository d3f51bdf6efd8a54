// The position stack of set-position and goto-position.
#pragma once

#include <cstdint>
#include <vector>

namespace jo {

struct Buffer;
struct Window;

struct PositionRecord {
  char name = 0;
  uint16_t flags = 0;
  uint32_t windowId = 0;
  int top = 0, left = 0, bottom = 0, right = 0;  // the window's rectangle
  Buffer* buffer = nullptr;
  uint32_t number = 0;  // anchor ids are 0x3000000 / 0x4000000 plus this
  int32_t dotLineNo = 0, markLineNo = -1, topLineNo = 0;
  uint16_t dotOffset = 0, markOffset = 0, lineScroll = 0, scroll = 0;
};

struct PositionStack {
  std::vector<PositionRecord> records;  // newest first
  uint32_t counter = 0;
};

}  // namespace jo
