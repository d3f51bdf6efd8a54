// Anchors: named positions that stay attached to their text while it is edited.
#pragma once

#include <cstdint>

#include "core/line.hh"

namespace jo {

struct Anchor {
  Anchor* next;
  Line* line;
  uint32_t id;
  uint32_t offset;
};

inline constexpr uint32_t kAnchorHookPos = 0x1000001;
inline constexpr uint32_t kAnchorAbsLine = 0x1000002;
inline constexpr uint32_t kAnchorNarrowBase = 0x2000000;
inline constexpr uint32_t kAnchorSavedDot = 0x3000000;
inline constexpr uint32_t kAnchorSavedMark = 0x4000000;

// The line flag that marks a line holding an anchor of this id's kind.
inline constexpr uint16_t anchorLineFlag(uint32_t id) {
  if (id < 0x1000000) return LINE_ANCHOR_ALPHA;
  if (id >= 0x2000000 && id <= 0x2ffffff) return LINE_ANCHOR_NARROW;
  return LINE_ANCHOR_OTHER;
}

}  // namespace jo
