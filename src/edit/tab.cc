// tab and backward-delete-tab: tab characters, or spaces to indent stops in tab mode.
#include "core/commands.hh"
#include "core/dot_motion.hh"
#include "core/editor.hh"
#include "core/loop.hh"
#include "core/system_bits.hh"
#include "edit/c_indent.hh"
#include "edit/rule_indent.hh"
#include "text/line_edit.hh"

namespace jo {
namespace {

// The fallback also keeps the remainders taken by this step from dividing by zero.
int indentStep(const Buffer& bp) { return bp.indentWidth ? bp.indentWidth : 8; }

}  // namespace

int cmd::tab(Editor& ed, int, int n) {
  if (n < 1) return 1;
  if (int r = mustBeEditable(ed); r <= 0) return r;
  Window* cw = ed.curWindow();
  Buffer* bp = cw->buffer;
  const uint32_t sys = ed.settings.system;
  // The indenting branch ignores the count, and without any indentation rules the key falls
  // through to plain insertion.
  if ((sys & sysbit::kTabIndents) || ((sys & sysbit::kTabIndentsAtStart) && cw->dotOffset == 0)) {
    if (hasCStyleRules(ed)) return cIndentLine(ed);
    if (hasTokenRules(ed)) return ruleIndentLine(ed);
  }
  // Wrapping comes first because it can move the dot, and the spaces below are counted from the
  // dot's column.
  if (bp->hasMode(Mode::Wrap) && bp->fillCol != 0 && dotColumn(*cw) > bp->fillCol)
    (void)executeIfBuilt(ed, CommandId::wrapWord, 0, 1);
  if (!bp->hasMode(Mode::Tab)) return selfInsert(ed, '\t', n);
  int w = indentStep(*bp);
  // The first stop may be nearer than a full step: at column 6 with w 4 and n 2, 8 - 2 = 6 spaces
  // reach column 12. Two are typed and four inserted.
  long spaces = static_cast<long>(n) * w - dotColumn(*cw) % w;
  // The first n go as typed so that over mode overwrites as many characters.
  int r = selfInsert(ed, ' ', n);
  if (r <= 0 || spaces <= n) return r;
  int rest = static_cast<int>(spaces - n);
  return insertChars(ed, rest, ' ', InsUndo::Inserted);
}

int cmd::backwardDeleteTab(Editor& ed, int, int) {
  if (int r = mustBeEditable(ed); r <= 0) return r;
  Window* cw = ed.curWindow();
  const Line* lp = cw->dotLine;
  int off = cw->dotOffset;
  if (lp->length == 0 || off == 0) return 0;
  int count = 0;
  if (!cw->buffer->hasMode(Mode::Tab)) {
    if (lp->at(off - 1) != '\t') return 0;
    count = 1;
  } else {
    int w = indentStep(*cw->buffer);
    // The distance back to the previous stop, a whole step when the dot is on one: with w 4,
    // column 6 gives 2 and column 8 gives 4.
    int k = dotColumn(*cw) % w;
    if (k == 0) k = w;
    for (int i = off - 1; i >= 0 && count < k; --i) {
      char c = lp->at(i);
      if (c != ' ' && c != '\t') break;
      ++count;
      // One tab can cover several columns, so it ends the run.
      if (c == '\t') break;
    }
    if (count == 0) return 0;
  }
  // The dot goes back first because deleteText removes the text after it.
  cw->dotOffset = static_cast<uint16_t>(off - count);
  cw->updateFlags |= UPD_COLUMN;
  return deleteText(ed, count, DEL_UNDO);
}

}  // namespace jo
