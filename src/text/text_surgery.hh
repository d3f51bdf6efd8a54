// What the text operations share among themselves: ring links, the windows
// on a buffer, the change log and the debug check. Nothing outside src/text
// includes this.
#pragma once

#include <cstdint>

#include "core/buffer.hh"
#include "core/editor.hh"
#include "core/line.hh"

namespace jo {

inline void linkBefore(Line* at, Line* lp) {
  lp->prev = at->prev;
  lp->next = at;
  at->prev->next = lp;
  at->prev = lp;
}

inline void linkAfter(Line* at, Line* lp) { linkBefore(at->next, lp); }

inline void unlinkLine(Line* lp) {
  lp->prev->next = lp->next;
  lp->next->prev = lp->prev;
}

template <typename Fn>
void forBufferWindows(Editor& ed, const Buffer* bp, Fn&& fn) {
  forEachWindow(ed, [&](Window& w) {
    if (w.buffer == bp) fn(w);
  });
}

// Every stored position on bp, the windows' and the buffer's saved ones,
// as (line, number, offset). Dots and marks differ where text goes in at
// them: a dot moves with the insertion, a mark stays before it.
template <typename Fn>
void forEachDot(Editor& ed, Buffer& bp, Fn&& fn) {
  forBufferWindows(ed, &bp, [&](Window& w) { fn(w.dotLine, w.dotLineNo, w.dotOffset); });
  if (bp.savedDotLine) fn(bp.savedDotLine, bp.savedDotLineNo, bp.savedDotOffset);
}

template <typename Fn>
void forEachMark(Editor& ed, Buffer& bp, Fn&& fn) {
  forBufferWindows(ed, &bp, [&](Window& w) {
    if (w.markLine) fn(w.markLine, w.markLineNo, w.markOffset);
  });
  if (bp.savedMarkLine) fn(bp.savedMarkLine, bp.savedMarkLineNo, bp.savedMarkOffset);
}

template <typename Fn>
void forEachTopLine(Editor& ed, Buffer& bp, Fn&& fn) {
  forBufferWindows(ed, &bp, [&](Window& w) { fn(w.topLineNo); });
  fn(bp.savedTopLineNo);
}

inline void logChange(Buffer& bp, int32_t first, int32_t last, int32_t delta) {
  bp.changes.append({first, last, delta});
}

// Debug builds stop at the first operation that leaves the buffer or a
// window on it inconsistent, where the fault is still in view.
void verifyText(Editor& ed, const Buffer& bp, const char* where);

}  // namespace jo
