// transpose-chars and transpose-lines.
#include <cstdlib>
#include <vector>

#include "core/commands.hh"
#include "core/editor.hh"
#include "display/message_line.hh"
#include "display/screen_update.hh"
#include "input/key_reader.hh"
#include "text/line_edit.hh"
#include "text/undo.hh"

namespace jo {
namespace {

// Exchanges a line with the one after it in the ring.
void swapWithNext(Line* a) {
  Line* b = a->next;
  Line* before = a->prev;
  Line* after = b->next;
  before->next = b;
  b->prev = before;
  b->next = a;
  a->prev = b;
  a->next = after;
  after->prev = a;
  a->flags |= LINE_CHANGED;
  b->flags |= LINE_CHANGED;
}

// Moves the dot up k lines at offset 0; false, stopping on line 0, when there are fewer.
bool dotUp(Window& w, int k) {
  bool ok = w.dotLineNo >= k;
  if (!ok) k = w.dotLineNo;
  for (; k > 0; --k) {
    w.dotLine = w.dotLine->prev;
    --w.dotLineNo;
  }
  w.dotOffset = 0;
  return ok;
}

// Windows on the buffer other than cw keep their positions on the lines
// they were on; only the line numbers inside the block change.
void renumberBlock(Editor& ed, Window* cw, Line* first, int32_t firstNo, int count) {
  std::vector<Line*> block;
  for (Line* lp = first; static_cast<int>(block.size()) < count; lp = lp->next) block.push_back(lp);
  auto fix = [&](Line* line, int32_t& no) {
    if (no < firstNo || no >= firstNo + count) return;
    for (int i = 0; i < count; ++i)
      if (block[i] == line) no = firstNo + i;
  };
  forEachWindow(ed, [&](Window& w) {
    if (w.buffer != cw->buffer) return;
    w.updateFlags |= kUpdLines;
    // The current window's dot moved with the swaps; its mark did not.
    if (&w != cw) fix(w.dotLine, w.dotLineNo);
    if (w.markLine) fix(w.markLine, w.markLineNo);
  });
}

}  // namespace

int cmd::transposeChars(Editor& ed, int, int) {
  if (int r = mustBeEditable(ed); r <= 0) return r;
  Window* cw = ed.curWindow();
  Line* lp = cw->dotLine;
  int saved = cw->dotOffset;
  int o = saved;
  if (o == lp->length && o > 0) --o;
  if (o == 0) return 0;
  cw->dotOffset = static_cast<uint16_t>(o - 1);
  undoReplacedChar(ed);
  cw->dotOffset = static_cast<uint16_t>(o);
  undoReplacedChar(ed);
  char* t = lp->text();
  char c = t[o - 1];
  t[o - 1] = t[o];
  t[o] = c;
  cw->dotOffset = static_cast<uint16_t>(saved);
  lineChanged(ed, kUpdOneLine);
  return 1;
}

int cmd::transposeLines(Editor& ed, int, int n) {
  if (int r = mustBeEditable(ed); r <= 0) return r;
  Window* cw = ed.curWindow();
  Line* head = cw->buffer->head;
  if (n < 0 && !dotUp(*cw, 1)) {
    mlWrite(ed, ML_ABORT, "[top of buffer]");
    return 0;
  }
  lineChanged(ed, kUpdLines);
  cw->dotOffset = 0;
  int32_t startNo = cw->dotLineNo;
  int m = std::abs(n);
  int i = 0;
  for (;;) {
    if (cw->dotLine == head || cw->dotLine->next == head) break;
    swapWithNext(cw->dotLine);
    ++cw->dotLineNo;
    ++i;
    if (i == m) {
      if (n < 0) dotUp(*cw, 1);
      break;
    }
    if (n < 0 && !dotUp(*cw, 2)) break;
  }
  if (i > 0) {
    // n >= 0 carried the block's first line to its end; n < 0 carried its
    // last line to the top, where the dot rests on it.
    Line* top = cw->dotLine;
    int32_t topNo = cw->dotLineNo;
    if (n >= 0) {
      for (int k = 0; k < i; ++k) top = top->prev;
      topNo = startNo;
    }
    if (std::vector<int32_t>* order = undoSort(ed, i + 1)) {
      (*order)[0] = topNo;
      for (int k = 0; k <= i; ++k) (*order)[k + 1] = n >= 0 ? (k == i ? 0 : k + 1) : (k == 0 ? i : k - 1);
    }
    renumberBlock(ed, cw, top, topNo, i + 1);
  }
  cw->dotOffset = 0;
  cw->updateFlags |= UPD_MOVE;
  if (!keyWaiting(ed) && ed.exec.macroRunning == 0) updateScreen(ed, false);
  return i == m ? 1 : 0;
}

}  // namespace jo
