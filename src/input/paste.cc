// Bracketed paste into the buffer.
#include "input/paste.hh"

#include <cstring>

#include "core/editor.hh"
#include "text/line_edit.hh"

namespace jo {
namespace {

// Breaks the dot line at the dot, the dot following the tail.
// Interim: goes once the text primitives break lines themselves.
int breakLineAtDot(Editor& ed) {
  Window* cw = ed.curWindow();
  Buffer* bp = cw->buffer;
  Line* lp = cw->dotLine;
  if (lp == bp->head) {
    // At the end of the buffer an empty line is made first.
    if (insertChars(ed, 1, ' ') <= 0) return 0;
    lp = cw->dotLine;
    lp->length = 0;
    lp->spare = static_cast<uint8_t>(lp->spare + 1);
    lp->text()[0] = '\0';
    cw->dotOffset = 0;
  }
  int off = cw->dotOffset;
  int tail = lp->length - off;
  Line* nl = lineAlloc(tail, true);
  if (!nl) return 0;
  std::memcpy(nl->text(), lp->text() + off, static_cast<size_t>(tail));
  nl->text()[tail] = '\0';
  lp->text()[off] = '\0';
  lp->spare = static_cast<uint8_t>(lp->spare + (lp->spare + tail > 255 ? 0 : tail));
  lp->length = static_cast<uint16_t>(off);
  lp->flags |= LINE_CHANGED;
  nl->next = lp->next;
  nl->prev = lp;
  lp->next->prev = nl;
  lp->next = nl;
  ++bp->lineCount;
  int32_t dotNo = cw->dotLineNo;
  forEachWindow(ed, [&](Window& w) {
    if (w.buffer != bp) return;
    if (w.dotLine == lp && (w.dotOffset > off || &w == cw)) w.setDot(nl, w.dotLineNo + 1, w.dotOffset - off);
    else if (w.dotLineNo > dotNo) ++w.dotLineNo;
    if (w.markLine == lp && w.markOffset > off) w.setMark(nl, w.markLineNo + 1, w.markOffset - off);
    else if (w.markLine && w.markLineNo > dotNo) ++w.markLineNo;
    w.updateFlags |= UPD_ALL;
  });
  for (Anchor* a = bp->anchors; a; a = a->next)
    if (a->line == lp && a->offset > static_cast<uint32_t>(off)) {
      a->line = nl;
      a->offset -= static_cast<uint32_t>(off);
    }
  return 1;
}

}  // namespace

int insertPaste(Editor& ed, std::string_view text) {
  if (!ed.curWindow() || text.empty()) return 1;
  if (mustBeEditable(ed) <= 0) return 0;
  // Undo: the whole paste is one insertion; record it here as one step.
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\n') {
      if (!breakLineAtDot(ed)) return 0;
      ++i;
      continue;
    }
    size_t j = i;
    while (j < text.size() && text[j] == text[i]) ++j;
    if (insertChars(ed, static_cast<int>(j - i), static_cast<unsigned char>(text[i])) <= 0) return 0;
    i = j;
  }
  return 1;
}

}  // namespace jo
