// A stretch of whole lines hidden from a buffer's ring until it is widened.
#pragma once

#include <cstdint>

namespace jo {

struct Line;
struct Buffer;

inline constexpr uint32_t NARROW_OUT = 1;    // the region itself is hidden
inline constexpr uint32_t NARROW_BELOW = 2;  // everything after the region
inline constexpr uint32_t NARROW_ABOVE = 3;  // everything before the region

struct Narrow {
  Narrow* next = nullptr;  // the buffer's list, largest id first
  Line* firstHidden = nullptr;
  Line* lastHidden = nullptr;  // linked to each other, not into any ring
  int32_t hiddenCount = 0;
  int32_t startLineNo = 0;  // number of the first hidden line when made
  uint32_t id = 0;          // also the id of its anchor
  int32_t scheme = -1;      // scheme value its anchor line shows, or -1
  // 0 none, -1 a marker text was given, else the id of the command that
  // makes the marker text and reads it back on widening.
  int32_t markup = 0;
  bool marked = false;  // a marker line stands in for the hidden lines

  uint32_t type() const { return (id >> 20) & 0x0f; }
  uint32_t sequence() const { return id & 0xfffff; }
};

// Frees every narrow of the buffer with its hidden lines.
void freeNarrows(Buffer& bp);

}  // namespace jo
