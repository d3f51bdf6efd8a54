// Line editing primitives.
#include "text/line_edit.hh"

#include <cstring>

#include "core/editor.hh"
#include "display/message_line.hh"

namespace jo {

int mustBeEditable(Editor& ed) {
  Buffer* bp = ed.curBuffer();
  if (bp->hasMode(Mode::View)) return mlWrite(ed, ML_ABORT, "[Command illegal in VIEW mode]");
  if (!bp->hasMode(Mode::Edit)) {
    bp->modes.set(Mode::Edit);
    forEachWindow(ed, [](Window& w) { w.updateFlags |= UPD_MODE; });
  }
  return 1;
}

void lineChanged(Editor& ed, uint32_t updateFlags) {
  Window* cw = ed.curWindow();
  cw->dotLine->flags |= LINE_CHANGED;
  Buffer* bp = cw->buffer;
  if (bp->windowCount == 1) {
    cw->updateFlags |= updateFlags;
    return;
  }
  forEachWindow(ed, [&](Window& w) {
    if (w.buffer == bp) w.updateFlags |= updateFlags;
  });
}

int insertChars(Editor& ed, int n, int c) {
  if (n <= 0) return 1;
  Window* cw = ed.curWindow();
  Buffer* bp = cw->buffer;
  Line* lp = cw->dotLine;
  int off = cw->dotOffset;
  if (lp == bp->head) {
    // Typing at the end of the buffer first makes a line there.
    Line* nl = lineAlloc(0, true);
    if (!nl) return mlWrite(ed, ML_ERROR, "Warning! Malloc failure");
    nl->prev = bp->head->prev;
    nl->next = bp->head;
    bp->head->prev->next = nl;
    bp->head->prev = nl;
    ++bp->lineCount;
    forEachWindow(ed, [&](Window& w) {
      if (w.buffer != bp) return;
      if (w.dotLine == bp->head) w.dotLine = nl;
      if (w.markLine == bp->head) w.markLine = nl;
    });
    lp = nl;
    off = 0;
  }
  if (lp->length + n > kMaxLineLength) return mlWrite(ed, ML_ERROR, "[Line too long!]");
  if (n > lp->spare) {
    Line* nl = lineAlloc(lp->length + n, true);
    if (!nl) return mlWrite(ed, ML_ERROR, "Warning! Malloc failure");
    std::memcpy(nl->text(), lp->text(), lp->length + 1);
    nl->length = lp->length;
    nl->spare = static_cast<uint8_t>(nl->spare + n);
    nl->flags = lp->flags;
    nl->next = lp->next;
    nl->prev = lp->prev;
    lp->prev->next = nl;
    lp->next->prev = nl;
    forEachWindow(ed, [&](Window& w) {
      if (w.dotLine == lp) w.dotLine = nl;
      if (w.markLine == lp) w.markLine = nl;
    });
    for (Anchor* a = bp->anchors; a; a = a->next)
      if (a->line == lp) a->line = nl;
    if (bp->savedDotLine == lp) bp->savedDotLine = nl;
    if (bp->savedMarkLine == lp) bp->savedMarkLine = nl;
    lineFree(lp);
    lp = nl;
  }
  char* t = lp->text();
  std::memmove(t + off + n, t + off, lp->length - off + 1);
  std::memset(t + off, c, n);
  lp->length = static_cast<uint16_t>(lp->length + n);
  lp->spare = static_cast<uint8_t>(lp->spare - n);
  Window* self = cw;
  forEachWindow(ed, [&](Window& w) {
    if (w.buffer != bp) return;
    if (w.dotLine == lp && (w.dotOffset > off || &w == self)) w.dotOffset = static_cast<uint16_t>(w.dotOffset + n);
    if (w.markLine == lp && w.markOffset > off) w.markOffset = static_cast<uint16_t>(w.markOffset + n);
  });
  if (self->dotOffset < off + n) self->dotOffset = static_cast<uint16_t>(off + n);
  for (Anchor* a = bp->anchors; a; a = a->next)
    if (a->line == lp && a->offset > static_cast<uint32_t>(off)) a->offset += n;
  lineChanged(ed, UPD_LINES | UPD_COLUMN);
  return 1;
}

int addLinesBefore(Line* lp, std::string_view text) {
  int made = 0;
  size_t start = 0;
  for (;;) {
    size_t nl = text.find('\n', start);
    std::string_view piece = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (nl == std::string_view::npos && piece.empty() && made > 0) break;
    // Longer pieces are cut at the line limit; the rest follows on new lines.
    do {
      size_t len = piece.size() > static_cast<size_t>(kMaxLineLength) ? kMaxLineLength : piece.size();
      Line* nlp = lineAlloc(static_cast<int>(len), false);
      if (!nlp) return made;
      std::memcpy(nlp->text(), piece.data(), len);
      nlp->prev = lp->prev;
      nlp->next = lp;
      lp->prev->next = nlp;
      lp->prev = nlp;
      ++made;
      piece.remove_prefix(len);
    } while (!piece.empty());
    if (nl == std::string_view::npos) break;
    start = nl + 1;
    if (start == text.size()) break;
  }
  return made;
}

}  // namespace jo
