// Deleting characters, killing lines and removing blank lines.
#include <climits>

#include "core/commands.hh"
#include "core/dot_motion.hh"
#include "core/editor.hh"
#include "core/utf8_chars.hh"
#include "display/message_line.hh"
#include "text/line_edit.hh"

namespace jo {
namespace {

// Works out how many bytes to remove around the dot and hands that count to deleteText in one call
// per command. Each command returns early if the buffer may not be edited. Deleting backwards
// first moves the dot back over the text and then deletes forwards from there. Totals are gathered
// as long and capped at INT_MAX, because deleteText takes an int.
int clampCount(long n) { return n > INT_MAX ? INT_MAX : static_cast<int>(n); }

}  // namespace

int cmd::forwardDeleteChar(Editor& ed, int f, int n) {
  if (n == 0) return 1;
  if (int r = mustBeEditable(ed); r <= 0) return r;
  Window* cw = ed.curWindow();
  if (n < 0) {
    n = -n;
    const Line* before = cw->dotLine;
    int moved = moveBackChars(*cw, n);
    cw->updateFlags |= cw->dotLine == before ? UPD_COLUMN : UPD_MOVE;
    if (!moved) return 0;
  }
  const int r = deleteText(ed, clampCount(bytesOfChars(*cw, n)), DEL_UNDO | (f ? DEL_KILL : 0));
  // Bad bytes either side of the deleted text may now make one character.
  cw->dotOffset = static_cast<uint16_t>(charStartAt(*cw->buffer, cw->dotLine, cw->dotOffset));
  return r;
}

int cmd::backwardDeleteChar(Editor& ed, int f, int n) { return forwardDeleteChar(ed, f, -n); }

int cmd::killLine(Editor& ed, int f, int n) {
  if (n == 0) return 1;
  if (int r = mustBeEditable(ed); r <= 0) return r;
  Window* cw = ed.curWindow();
  Line* head = cw->buffer->head;
  Line* lp = cw->dotLine;
  int off = cw->dotOffset;
  long count = 0;
  if (n > 0) {
    if (lp == head) return mlWrite(ed, ML_ABORT, "[end of buffer]");
    // Only a numeric argument at column 0 takes the line end along. Otherwise, on a line of 5
    // bytes, offset 2 gives 3 and offset 5 gives 1, the line end itself.
    if (f && off == 0)
      count = lp->length + 1;
    else
      count = off == lp->length ? 1 : lp->length - off;
    if (f) {
      lp = lp->next;
      for (int i = 1; i < n && lp != head; ++i, lp = lp->next) count += lp->length + 1;
    }
  } else {
    if (off == 0 && lp->prev == head) {
      mlWrite(ed, 0, "[top of buffer]");
      return 1;
    }
    count = off;
    cw->dotOffset = 0;
    // From mid-line, the part before the dot uses up one of the n, so -2 at offset 4 takes 4 bytes
    // plus the whole previous line.
    for (int i = off == 0 ? -n : -n - 1; i > 0 && cw->dotLine->prev != head; --i) {
      cw->dotLine = cw->dotLine->prev;
      --cw->dotLineNo;
      count += cw->dotLine->length + 1;
    }
    cw->updateFlags |= UPD_MOVE;
  }
  return deleteText(ed, clampCount(count), DEL_KILL | DEL_UNDO);
}

int cmd::deleteBlankLines(Editor& ed, int, int) {
  if (int r = mustBeEditable(ed); r <= 0) return r;
  Window* cw = ed.curWindow();
  Line* head = cw->buffer->head;
  Line* lp = cw->dotLine;
  int32_t no = cw->dotLineNo;
  while (lp->length == 0 && lp->prev != head) {
    lp = lp->prev;
    --no;
  }
  if (lp == head) return 1;  // an empty buffer
  long k = 0;
  // Here lp is the text line above the blanks, or the buffer's first line, which stays even if
  // blank. Each blank line below is one byte, its line end.
  for (const Line* below = lp->next; below != head && below->length == 0; below = below->next) ++k;
  if (k == 0) return 1;
  cw->setDot(lp->next, no + 1, 0);
  cw->updateFlags |= UPD_MOVE;
  return deleteText(ed, clampCount(k), DEL_UNDO | DEL_STRING);
}

}  // namespace jo
