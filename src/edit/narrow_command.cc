// narrow-buffer: hide the region or everything outside it, or widen again.
#include <algorithm>
#include <string>

#include "core/argument_source.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "core/loop.hh"
#include "core/message_writer.hh"
#include "core/narrow.hh"
#include "display/colors.hh"
#include "text/narrow.hh"

namespace jo {
namespace {

int widenAll(Editor& ed, Buffer& bp) {
  if (!bp.narrows) return mlWrite(ed, ML_ERROR | ML_NOTMACRO, "[Current buffer not narrowed]");
  while (bp.narrows) removeNarrow(ed, bp, bp.narrows, true);
  return 1;
}

int widenHere(Editor& ed, Buffer& bp, const Window& w) {
  Narrow* np = findNarrowAt(bp, w.dotLine);
  if (!np) return mlWrite(ed, ML_ERROR | ML_NOTMACRO, "[No narrow on current line]");
  removeNarrow(ed, bp, np, true);
  return 1;
}

// The scheme value the answer names; a bad index gives the buffer's own.
// False when the prompt was cancelled.
bool askLineScheme(Editor& ed, const Buffer& bp, int32_t& scheme) {
  int v;
  if (!fetchNumberArgument(ed, "Line Scheme", v)) return false;
  scheme = scheme_check(ed, v, bp.scheme);
  return true;
}

int narrowRegion(Editor& ed, Buffer& bp, Window& w, bool toRegion, bool withScheme) {
  if (!w.markLine) return needMark(ed);
  if (w.markLineNo == w.dotLineNo) return mlWrite(ed, ML_ERROR, "[Illegal narrow]");
  int32_t scheme = -1;
  if (withScheme && !askLineScheme(ed, bp, scheme)) return -1;
  bool markAbove = w.markLineNo < w.dotLineNo;
  Line* upper = markAbove ? w.markLine : w.dotLine;
  Line* lower = markAbove ? w.dotLine : w.markLine;
  int32_t upperNo = std::min(w.markLineNo, w.dotLineNo);
  int32_t lowerNo = std::max(w.markLineNo, w.dotLineNo);
  if (!toRegion) return createNarrow(ed, bp, upper, upperNo, lowerNo, NARROW_OUT, -1, scheme) ? 1 : 0;
  // A region that is the whole buffer hides nothing, which is no failure.
  int result = 1;
  int32_t sequence = -1;
  if (lower != bp.head) {
    Narrow* below = createNarrow(ed, bp, lower, lowerNo, bp.lineCount, NARROW_BELOW, -1, scheme);
    result = below ? 1 : 0;
    if (below) sequence = static_cast<int32_t>(below->sequence());
  }
  if (upperNo > 0) result = createNarrow(ed, bp, bp.firstLine(), 0, upperNo, NARROW_ABOVE, sequence, scheme) ? 1 : 0;
  return result;
}

}  // namespace

int cmd::narrowBuffer(Editor& ed, int f, int n) {
  Window* cw = ed.curWindow();
  Buffer& bp = *cw->buffer;
  int arg = f ? n : 1;
  bool withScheme = arg & 0x10;
  switch (arg & 0x0f) {
    case 1:
      return widenAll(ed, bp);
    case 2:
      return widenHere(ed, bp, *cw);
    case 3:
      return narrowRegion(ed, bp, *cw, true, withScheme);
    case 4:
      return narrowRegion(ed, bp, *cw, false, withScheme);
    default:
      return mlWrite(ed, ML_ERROR, "[Illegal narrow argument]");
  }
}

}  // namespace jo
