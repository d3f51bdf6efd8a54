// Child output into buffers, at the end of the buffer only: positions before
// the end keep their numbers, positions at the end move with it.
#include "process/buffer_output.hh"

#include <cstring>

#include "core/editor.hh"
#include "file/file_io.hh"
#include "text/line_edit.hh"
#include "text/undo.hh"

namespace jo {
namespace {

// The lines are linked and counted; the positions at the end move past them.
void movedEnd(Editor& ed, Buffer& bp, int32_t added) {
  forEachWindow(ed, [&](Window& w) {
    if (w.buffer != &bp) return;
    if (w.dotLine == bp.head) w.dotLineNo += added;
    if (w.markLine == bp.head) w.markLineNo += added;
    w.updateFlags |= UPD_ALL;
  });
}

}  // namespace

void emptyBufferLines(Editor& ed, Buffer& bp) {
  bp.freeLines();
  freeUndo(ed, bp);
  forEachWindow(ed, [&](Window& w) {
    if (w.buffer != &bp) return;
    w.setDot(bp.head, 0, 0);
    w.setMark(nullptr, 0, 0);
    w.topLineNo = 0;
    w.updateFlags |= UPD_ALL;
  });
}

void appendBufferLines(Editor& ed, Buffer& bp, std::string_view text) {
  int32_t made = addLinesBefore(bp.head, text);
  bp.lineCount += made;
  movedEnd(ed, bp, made);
}

int appendFileLines(Editor& ed, Buffer& bp, const std::string& path, int32_t* count) {
  int32_t n = 0;
  int r = readFileLines(ed, path, RF_QUIET, &bp, bp.head->prev, 0, 0, &n);
  movedEnd(ed, bp, n);  // the reader counted them
  if (count) *count = n;
  return r;
}

void setLastLine(Editor& ed, Buffer& bp, std::string_view text) {
  Line* last = bp.head->prev;
  if (last == bp.head) {
    appendBufferLines(ed, bp, text);
    return;
  }
  Line* made = lineAlloc(static_cast<int>(text.size() > kMaxLineLength ? kMaxLineLength : text.size()), true);
  if (!made) return;
  std::memcpy(made->text(), text.data(), made->length);
  made->prev = last->prev;
  made->next = last->next;
  last->prev->next = made;
  last->next->prev = made;
  forEachWindow(ed, [&](Window& w) {
    if (w.buffer != &bp) return;
    if (w.dotLine == last) w.setDot(made, w.dotLineNo, w.dotOffset > made->length ? made->length : w.dotOffset);
    if (w.markLine == last) w.setMark(made, w.markLineNo, w.markOffset > made->length ? made->length : w.markOffset);
    w.updateFlags |= UPD_ALL;
  });
  if (bp.savedDotLine == last) bp.savedDotLine = made;
  if (bp.savedMarkLine == last) bp.savedMarkLine = nullptr;
  lineFree(last);
}

}  // namespace jo
