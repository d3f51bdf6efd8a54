// The region and the commands that change its letter case.
#include "text/region.hh"

#include "core/commands.hh"
#include "core/editor.hh"
#include "core/loop.hh"
#include "text/line_edit.hh"
#include "text/overwrite_chars.hh"

namespace jo {
namespace {

// Finds the text between dot and mark and changes the case of its ASCII letters. getRegion turns
// the two positions, in either order, into a start and a character count, and changeCase walks
// that count from line to line. The dot moves to each letter it overwrites, so it is saved first
// and put back at the end.
int changeCase(Editor& ed, bool upper) {
  Region rg;
  if (getRegion(ed, rg) <= 0) return -1;
  if (int r = mustBeEditable(ed); r <= 0) return r;
  Window& w = *ed.curWindow();
  Position saved = w.dot();
  Line* lp = rg.startLine;
  int32_t no = rg.startLineNo;
  int off = rg.startOffset;
  for (long i = 0; i < rg.size; ++i) {
    // A line end takes one pass of the loop without a change, matching the 1 it adds to the
    // region's size.
    if (off >= lp->length) {
      lp = lp->next;
      ++no;
      off = 0;
      continue;
    }
    int c = lp->uat(off);
    int to = upper ? (c >= 'a' && c <= 'z' ? c - 0x20 : c) : (c >= 'A' && c <= 'Z' ? c + 0x20 : c);
    if (to != c) {
      w.setDot(lp, no, off);
      const char ch = static_cast<char>(to);
      overwriteChars(ed, w, off, {&ch, 1}, kUpdOneLine);
    }
    ++off;
  }
  w.setDot(saved.line, saved.lineNo, saved.offset);
  return 1;
}

}  // namespace

int getRegion(Editor& ed, Region& r) {
  Window& w = *ed.curWindow();
  if (!w.markLine) return needMark(ed);
  if (w.dotLine == w.markLine) {
    bool dotFirst = w.dotOffset <= w.markOffset;
    r.startLine = w.dotLine;
    r.startLineNo = w.dotLineNo;
    r.startOffset = dotFirst ? w.dotOffset : w.markOffset;
    r.size = dotFirst ? w.markOffset - w.dotOffset : w.dotOffset - w.markOffset;
    return 1;
  }
  Position a = w.dot(), b = w.mark();
  if (b.lineNo < a.lineNo) std::swap(a, b);
  r.startLine = a.line;
  r.startLineNo = a.lineNo;
  r.startOffset = a.offset;
  // With the start at offset 3 of a 10-character line and the end at offset 2 of the next, this
  // gives 8, and the total is 10.
  long size = a.line->length - a.offset + 1;
  for (const Line* lp = a.line->next; lp != b.line; lp = lp->next) size += lp->length + 1;
  r.size = size + b.offset;
  return 1;
}

int cmd::lowerCaseRegion(Editor& ed, int, int) { return changeCase(ed, false); }
int cmd::upperCaseRegion(Editor& ed, int, int) { return changeCase(ed, true); }

}  // namespace jo
