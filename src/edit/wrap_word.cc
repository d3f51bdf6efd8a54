// wrap-word: breaking the line before the first word that reaches the fill column.
#include "core/char_tables.hh"
#include "core/commands.hh"
#include "core/dot_motion.hh"
#include "core/editor.hh"
#include "edit/fill_layout.hh"
#include "edit/indent.hh"
#include "text/line_edit.hh"

namespace jo {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Where the line is broken, or -1 for nowhere.
int breakPoint(const Window& w, int fillCol) {
  const Line* lp = w.dotLine;
  int dot = w.dotOffset;
  int i = dot;
  // A word the dot is inside counts whole.
  if (i > 0 && !isBlank(lp->at(i - 1)))
    while (i < lp->length && !isBlank(lp->at(i))) ++i;
  int nextWordStart = i;  // the start of the word right of the one looked at
  for (;;) {
    while (i > 0 && isBlank(lp->at(i - 1))) --i;
    if (i == 0) break;
    int end = i - 1;  // the word's last character
    if (columnAt(w, lp, end) < fillCol) return nextWordStart;
    while (i > 0 && !isBlank(lp->at(i - 1))) --i;
    nextWordStart = i;
  }
  if (dot < lp->length && isBlank(lp->at(dot))) return dot;
  return -1;
}

// In justify mode the line a break leaves behind is aligned in the buffer's
// fill mode, as one undoable replacement of that line.
void alignLineBefore(Editor& ed) {
  Window& w = *ed.curWindow();
  Buffer& bp = *w.buffer;
  char mode = static_cast<char>(bp.fillMode | 0x20);
  if (!bp.hasMode(Mode::Justify) || (mode != 'b' && mode != 'c' && mode != 'r')) return;
  Line* prev = w.dotLine->prev;
  if (prev == bp.head) return;
  FillLayout how;
  how.fillCol = bp.fillCol;
  how.mode = mode;
  how.tabWidth = bp.tabWidth ? bp.tabWidth : 8;
  how.spacesOnly = bp.hasMode(Mode::Tab);
  how.wordChar = [&ed](unsigned char c) { return isWordChar(ed, c); };
  std::string old(prev->text(), prev->length);
  std::string aligned = alignLine(old, how, -1, -1);
  if (aligned == old) return;
  int32_t no = w.dotLineNo;
  uint16_t off = w.dotOffset;
  w.setDot(prev, no - 1, 0);
  if (deleteText(ed, static_cast<int>(old.size()), DEL_UNDO | DEL_STRING) > 0)
    insertText(ed, aligned, 0, InsUndo::Widen);
  gotoLineNumber(w, no);
  w.dotOffset = off;
}

}  // namespace

int cmd::wrapWord(Editor& ed, int, int) {
  if (mustBeEditable(ed) <= 0) return -1;
  Window* cw = ed.curWindow();
  Buffer* bp = cw->buffer;
  if (bp->fillMode == 'n' || bp->fillMode == 'N') return 1;
  int at = breakPoint(*cw, bp->fillCol);
  // A break beyond the dot means the text up to the dot fits.
  if (at < 0 || at > cw->dotOffset) return 1;
  int fromEnd = cw->dotLine->length - cw->dotOffset;
  cw->dotOffset = static_cast<uint16_t>(at);
  if (bp->hasMode(Mode::Indent)) {
    if (keepIndentNewline(ed) <= 0) return 0;
  } else {
    if (splitLine(ed, 0, InsUndo::Inserted) <= 0) return 0;
  }
  alignLineBefore(ed);
  int len = cw->dotLine->length;
  cw->dotOffset = static_cast<uint16_t>(fromEnd <= len ? len - fromEnd : 0);
  cw->updateFlags |= UPD_MOVE;
  return 1;
}

}  // namespace jo
