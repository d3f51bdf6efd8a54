// transpose-chars and transpose-lines.
#include <cstdlib>
#include <string>
#include <vector>

#include "core/commands.hh"
#include "core/editor.hh"
#include "core/utf8_chars.hh"
#include "display/message_line.hh"
#include "display/screen_update.hh"
#include "input/key_reader.hh"
#include "text/line_edit.hh"
#include "text/overwrite_chars.hh"
#include "text/permute_lines.hh"

namespace jo {
namespace {

// The characters either side of the dot (the two before it at the line's
// end) change places; the dot stays between them, or at the end.
int transposeUtf8(Editor& ed, Window& w) {
  const Buffer& bp = *w.buffer;
  const Line* lp = w.dotLine;
  const int saved = w.dotOffset;
  int mid = saved;
  if (mid == lp->length && mid > 0) mid = previousCharOffset(bp, lp, mid);
  if (mid == 0) return 0;
  const int start = previousCharOffset(bp, lp, mid);
  const int end = nextCharOffset(bp, lp, mid);
  std::string swapped(lp->text() + mid, lp->text() + end);
  swapped.append(lp->text() + start, lp->text() + mid);
  if (!overwriteChars(ed, w, start, swapped, kUpdOneLine)) return 0;
  // Swapped bad bytes may make a character: the dot goes to its start.
  const int dot = saved == lp->length ? saved : start + (end - mid);
  w.dotOffset = static_cast<uint16_t>(charStartAt(bp, lp, dot));
  return 1;
}

}  // namespace

int cmd::transposeChars(Editor& ed, int, int) {
  if (int r = mustBeEditable(ed); r <= 0) return r;
  Window* cw = ed.curWindow();
  Line* lp = cw->dotLine;
  int saved = cw->dotOffset;
  const Buffer& bp = *cw->buffer;
  if (isUtf8(bp)) return transposeUtf8(ed, *cw);
  int o = saved;
  if (o == lp->length && o > 0) --o;
  if (o == 0) return 0;
  const char swapped[2] = {lp->at(o), lp->at(o - 1)};
  cw->dotOffset = static_cast<uint16_t>(saved);
  return overwriteChars(ed, *cw, o - 1, {swapped, 2}, kUpdOneLine);
}

int cmd::transposeLines(Editor& ed, int, int n) {
  if (int r = mustBeEditable(ed); r <= 0) return r;
  Window* cw = ed.curWindow();
  Buffer* bp = cw->buffer;
  int32_t no = cw->dotLineNo;
  if (n < 0 && no == 0) {
    cw->dotOffset = 0;
    mlWrite(ed, ML_ABORT, "[top of buffer]");
    return 0;
  }
  lineChanged(ed, kUpdLines);
  cw->dotOffset = 0;
  int m = std::abs(n);
  // n >= 0 carries the dot line down past m lines (0: to the end); n < 0
  // carries it up past m. The dot stays on the carried line.
  Line* carried = cw->dotLine;
  bool onLine = carried != bp->head;
  int32_t room = onLine ? (n >= 0 ? bp->lineCount - 1 - no : no) : 0;
  int i = (n >= 0 && m == 0) ? room : std::min<int32_t>(m, room);
  if (i > 0) {
    int32_t topNo = n >= 0 ? no : no - i;
    Line* top = carried;
    for (int k = n >= 0 ? 0 : i; k > 0; --k) top = top->prev;
    std::vector<int32_t> order(static_cast<size_t>(i) + 1);
    for (int k = 0; k <= i; ++k) order[k] = n >= 0 ? (k == i ? 0 : k + 1) : (k == 0 ? i : k - 1);
    permuteLines(ed, *cw, top, topNo, order);
    cw->setDot(carried, n >= 0 ? no + i : topNo, 0);
  } else if (n < 0) {
    cw->setDot(carried->prev, no - 1, 0);
  }
  cw->updateFlags |= UPD_MOVE;
  if (!keyWaiting(ed) && ed.exec.macroRunning == 0) updateScreen(ed, false);
  return i == m ? 1 : 0;
}

}  // namespace jo
