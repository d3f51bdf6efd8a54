// The region: the text between the current window's mark and dot.
#pragma once

#include <cstdint>

namespace jo {

struct Editor;
struct Line;

struct Region {
  long size = 0;  // characters, a line end counting 1
  int32_t startLineNo = 0;
  Line* startLine = nullptr;
  int startOffset = 0;
};

// 1, or -1 after "No mark set in this window".
int getRegion(Editor& ed, Region& r);

}  // namespace jo
