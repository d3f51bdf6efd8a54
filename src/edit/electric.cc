// Electric typing: "#" goes to column 0; "}" lines up with the line of its "{".
#include "edit/electric.hh"

#include <string>

#include "core/buffer.hh"
#include "core/editor.hh"
#include "edit/fence_match.hh"
#include "text/line_edit.hh"
#include "text/undo.hh"

namespace jo {
namespace {

int leadingBlanks(const Line* lp) {
  int k = 0;
  while (k < lp->length && (lp->at(k) == ' ' || lp->at(k) == '\t')) ++k;
  return k;
}

int indentColumn(const Line* lp, int tab) {
  int col = 0;
  for (int i = 0; i < leadingBlanks(lp); ++i) col = lp->at(i) == '\t' ? col + tab - col % tab : col + 1;
  return col;
}

// Replaces the dot line's leading blanks by col columns (tabs first unless
// tab mode), recorded for undo; the dot keeps its place in the text.
void setIndent(Editor& ed, int col) {
  Window& wp = *ed.curWindow();
  Buffer& bp = *wp.buffer;
  const int tab = bp.tabWidth ? bp.tabWidth : 8;
  const int k = leadingBlanks(wp.dotLine);
  if (indentColumn(wp.dotLine, tab) == col && k == col) return;
  std::string blanks;
  if (!bp.hasMode(Mode::Tab)) blanks.assign(col / tab, '\t');
  blanks.append(bp.hasMode(Mode::Tab) ? col : col % tab, ' ');
  const int after = wp.dotOffset - k;
  wp.dotOffset = 0;
  if (k > 0 && !deleteText(ed, k, DEL_UNDO)) return;
  if (!blanks.empty() && insertBytes(ed, blanks)) undoInserted(ed, static_cast<int>(blanks.size()));
  wp.dotOffset = static_cast<uint16_t>(blanks.size() + after);
}

}  // namespace

void electricTyped(Editor& ed, int c) {
  Window& wp = *ed.curWindow();
  Buffer& bp = *wp.buffer;
  const HilightTable* rules = ed.hilight.indentTables[bp.indent].get();
  if (!bp.indent || !rules || (rules->flags & 0x0c) != 0x0c) return;
  if ((c != '#' && c != '}') || wp.dotOffset == 0 || leadingBlanks(wp.dotLine) != wp.dotOffset - 1) return;
  if (c == '#') {
    setIndent(ed, 0);
    return;
  }
  FencePos p{wp.dotLine, wp.dotLineNo, wp.dotOffset - 1};
  if (matchFenceAt(ed, bp, p, 0) != 1) return;
  setIndent(ed, indentColumn(p.line, bp.tabWidth ? bp.tabWidth : 8));
}

}  // namespace jo
