// Electric typing: "#" goes to column 0; "}" lines up with the line of its "{".
#include "edit/electric.hh"

#include <algorithm>
#include <string>

#include "core/buffer.hh"
#include "core/editor.hh"
#include "edit/c_indent.hh"
#include "hilight/hilight_state.hh"
#include "text/line_edit.hh"

namespace jo {
namespace {

// Adjusts the dot line after a character was typed, when the buffer's indentation table has both
// 0x0c flag bits set. electricTyped sends a "*" or "/" to moveComment, and a "#" or "}" that is
// the first non-blank on its line to cIndentLine. setLineIndent swaps the leading blanks for a
// given column. The work is done at the current window's dot, which is moved to make each edit and
// then set again by hand.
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

}  // namespace

void setLineIndent(Editor& ed, int col) {
  Window& wp = *ed.curWindow();
  Buffer& bp = *wp.buffer;
  const int tab = bp.tabWidth ? bp.tabWidth : 8;
  const int k = leadingBlanks(wp.dotLine);
  if (indentColumn(wp.dotLine, tab) == col && k == col) return;
  std::string blanks;
  // With a tab width of 8, column 10 becomes one tab and two spaces, or ten spaces in tab mode.
  if (!bp.hasMode(Mode::Tab)) blanks.assign(col / tab, '\t');
  blanks.append(bp.hasMode(Mode::Tab) ? col : col % tab, ' ');
  // Negative when the dot stood inside the old blanks; it then ends up at the first character
  // after the new ones.
  const int after = wp.dotOffset - k;
  wp.dotOffset = 0;
  if (k > 0 && !deleteText(ed, k, DEL_UNDO)) return;
  if (!blanks.empty()) insertBytes(ed, blanks, InsUndo::Inserted);
  wp.dotOffset = static_cast<uint16_t>(blanks.size() + std::max(after, 0));
}

namespace {

// A "/*" or "//" just typed after code, with nothing after it, moves right
// to the comment column m, or past it to the next indent stop.
void moveComment(Editor& ed, const HilightTable& rules) {
  Window& wp = *ed.curWindow();
  const Buffer& bp = *wp.buffer;
  const uint8_t mv = rules.cParams[7];
  const int width = bp.indentWidth ? bp.indentWidth : 8;
  int m = mv & 0x3f;
  if (mv & 0x80) m = m * width / 4;
  if (mv & 0x40) return;
  const Line* lp = wp.dotLine;
  const int slash = wp.dotOffset - 2;
  if (slash < 1 || lp->at(slash) != '/' || lp->at(slash - 1) == '/') return;
  for (int i = wp.dotOffset; i < lp->length; ++i)
    if (lp->at(i) != ' ' && lp->at(i) != '\t') return;
  if (leadingBlanks(lp) >= slash) return;
  // With m 32 and width 4, a comment at 10 moves to 32 and one at 33 moves to 36.
  const int to = slash <= m ? m : (slash + width - 1) / width * width;
  if (to <= slash) return;
  wp.dotOffset = static_cast<uint16_t>(slash);
  const bool moved = insertChars(ed, to - slash, ' ', InsUndo::Inserted);
  // The 2 puts the dot back after the delimiter just typed.
  wp.dotOffset = static_cast<uint16_t>((moved ? to : slash) + 2);
}

}  // namespace

void electricTyped(Editor& ed, int c) {
  Window& wp = *ed.curWindow();
  Buffer& bp = *wp.buffer;
  const HilightTable* rules = ed.hilight.indentTables[bp.indent].get();
  if (!bp.indent || !rules || (rules->flags & 0x0c) != 0x0c) return;
  if (c == '*' || c == '/') return moveComment(ed, *rules);
  if ((c != '#' && c != '}') || wp.dotOffset == 0 || leadingBlanks(wp.dotLine) != wp.dotOffset - 1) return;
  cIndentLine(ed);
}

}  // namespace jo
