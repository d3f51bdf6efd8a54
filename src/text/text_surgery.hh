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
// The saved ones count only while no window shows the buffer: before, they
// are what the last window left and only kept pointing into the ring (see
// keepSavedLine).
template <typename Fn>
void forEachDot(Editor& ed, Buffer& bp, Fn&& fn) {
  forBufferWindows(ed, &bp, [&](Window& w) { fn(w.dotLine, w.dotLineNo, w.dotOffset); });
  if (bp.windowCount == 0 && bp.savedDotLine) fn(bp.savedDotLine, bp.savedDotLineNo, bp.savedDotOffset);
}

template <typename Fn>
void forEachMark(Editor& ed, Buffer& bp, Fn&& fn) {
  forBufferWindows(ed, &bp, [&](Window& w) {
    if (w.markLine) fn(w.markLine, w.markLineNo, w.markOffset);
  });
  if (bp.windowCount == 0 && bp.savedMarkLine) fn(bp.savedMarkLine, bp.savedMarkLineNo, bp.savedMarkOffset);
}

template <typename Fn>
void forEachTopLine(Editor& ed, Buffer& bp, Fn&& fn) {
  forBufferWindows(ed, &bp, [&](Window& w) { fn(w.topLineNo); });
  if (bp.windowCount == 0) fn(bp.savedTopLineNo);
}

// A line leaves the ring (or moves) while windows show the buffer: saved
// positions on it go to nl, inside its text.
inline void keepSavedLine(Buffer& bp, const Line* old, Line* nl) {
  if (bp.savedDotLine == old) {
    bp.savedDotLine = nl;
    if (bp.savedDotOffset > nl->length) bp.savedDotOffset = nl->length;
  }
  if (bp.savedMarkLine == old) {
    bp.savedMarkLine = nl;
    if (bp.savedMarkOffset > nl->length) bp.savedMarkOffset = nl->length;
  }
}

inline void logChange(Buffer& bp, int32_t first, int32_t last, int32_t delta) {
  bp.changes.append({first, last, delta});
}

// Debug builds stop at the first operation that leaves the buffer or a
// window on it inconsistent, where the fault is still in view.
void verifyText(Editor& ed, const Buffer& bp, const char* where);

}  // namespace jo
