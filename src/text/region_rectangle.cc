// Rectangles: the text between two display columns on a run of lines.
#include <algorithm>
#include <string>
#include <vector>

#include "core/commands.hh"
#include "core/dot_motion.hh"
#include "core/editor.hh"
#include "core/key_source.hh"
#include "core/loop.hh"
#include "core/message_writer.hh"
#include "text/kill_ring.hh"
#include "text/line_edit.hh"
#include "text/text_state.hh"

namespace jo {
namespace {

// Cuts and inserts blocks of text by display column rather than by offset. The kill walks the
// lines from the upper to the lower, cuts one slice from each and appends it to the kill block as
// a row ending in a newline. The yank splits the newest kill entry back into rows and puts each at
// the dot's starting column, one line further down each time. Both work through the window's dot,
// so a helper expects it on the line to change. Tabs that cross an edge are turned into spaces.
int tabWidthOf(const Window& w) { return w.buffer->tabWidth ? w.buffer->tabWidth : 8; }

// Cuts one line's slice out, leaving padding so that the text right of the
// rectangle keeps its columns. Appends the slice, width wide, to block.
bool cutSlice(Editor& ed, Window& w, int left, int right, std::string& block) {
  const int tab = tabWidthOf(w);
  const int width = right - left;
  Line* lp = w.dotLine;
  int i = 0, col = 0;
  while (i < lp->length) {
    int wd = charWidth(lp->uat(i), col, tab);
    // A character that would reach past the left edge stops the scan, so i may rest on a tab that
    // starts before the rectangle and ends inside or beyond it.
    if (col + wd > left) break;
    col += wd;
    ++i;
  }
  std::string slice;
  int pad = 0, removed = 0;
  if (i == lp->length) {
    pad = left - col;
  } else {
    if (col < left && lp->at(i) == '\t') pad = left - col;
    int j = i, c0 = col;
    while (j < lp->length && c0 < right) {
      unsigned char ch = lp->uat(j);
      int wd = charWidth(ch, c0, tab);
      if (c0 + wd <= right) {
        if (ch == '\t')
          slice.append(c0 + wd - std::max(c0, left), ' ');
        else
          slice.push_back(static_cast<char>(ch));
      } else if (ch == '\t') {
        // Take a tab over columns 0 to 8 and a rectangle from 4 to 6. The slice gets 2 spaces, and
        // pad grows from 4 to 6. The text after the tab then starts at column 6 instead of 8,
        // moved left by just the width cut out.
        slice.append(right - std::max(c0, left), ' ');
        pad += c0 + wd - right;
      } else {
        break;
      }
      c0 += wd;
      ++j;
    }
    removed = j - i;
  }
  // A line that ends inside or before the rectangle still gives a row filled out with spaces.
  if (static_cast<int>(slice.size()) < width) slice.append(width - slice.size(), ' ');
  block += slice;
  block += '\n';
  w.dotOffset = static_cast<uint16_t>(i);
  if (removed > 0) deleteText(ed, removed, DEL_UNDO | DEL_STRING);
  // Without a removal there is no deletion record to widen, so the padding is recorded as an
  // insertion of its own.
  if (pad > 0 && !insertChars(ed, pad, ' ', removed > 0 ? InsUndo::Widen : InsUndo::Inserted)) return false;
  return true;
}

std::vector<std::string> entryLines(const KillEntry& e) {
  std::string all;
  // Blocks are joined before the split, as a row may run over from one block into the next. The
  // newline at the very end adds no empty row: "ab\ncd\n" gives two.
  for (const std::string& b : e.blocks) all += b;
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < all.size()) {
    size_t nl = all.find('\n', start);
    if (nl == std::string::npos) nl = all.size();
    lines.push_back(all.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;
}

// Puts text at display column col of the dot line; the dot ends after it.
bool putAtColumn(Editor& ed, Window& w, int col, const std::string& text) {
  const int tab = tabWidthOf(w);
  Line* lp = w.dotLine;
  int i = 0, c = 0;
  while (i < lp->length) {
    int wd = charWidth(lp->uat(i), c, tab);
    if (c + wd > col) break;
    c += wd;
    ++i;
  }
  w.dotOffset = static_cast<uint16_t>(i);
  std::string s;
  bool widen = false;
  if (i < lp->length && c < col && lp->at(i) == '\t') {
    int wd = charWidth('\t', c, tab);
    deleteText(ed, 1, DEL_UNDO | DEL_STRING);
    // For column 4 inside a tab over columns 0 to 8, the tab becomes 4 spaces, the text and 4 more
    // spaces, so both sides keep their distance from the edge.
    s.assign(col - c, ' ');
    s += text;
    s.append(c + wd - col, ' ');
    widen = true;
  } else {
    if (i == lp->length && c < col) s.assign(col - c, ' ');
    s += text;
  }
  if (s.empty()) {
    if (w.dotLine == w.buffer->head) {
      // A line of its own even when nothing goes on it.
      if (splitLine(ed, 0, InsUndo::Inserted) <= 0) return false;
      // The split puts a new line before the head. The dot steps back onto it, so the caller can
      // move on to the next line as after any other row.
      w.setDot(w.buffer->head->prev, w.dotLineNo - 1, 0);
    }
    return true;
  }
  if (!insertBytes(ed, s, widen ? InsUndo::Widen : InsUndo::Inserted)) return false;
  // The spaces that stand for the right part of a split tab lie after the text, so they are taken
  // off the dot's offset.
  int afterText = static_cast<int>(w.dotOffset) - (widen ? static_cast<int>(s.size() - (col - c) - text.size()) : 0);
  w.dotOffset = static_cast<uint16_t>(afterText);
  return true;
}

}  // namespace

int cmd::killRectangle(Editor& ed, int f, int n) {
  Window& w = *ed.curWindow();
  if (!w.markLine) return needMark(ed);
  if (w.markLine == w.dotLine) return killRegion(ed, f, n);
  if (int r = mustBeEditable(ed); r <= 0) return r;
  // Both columns are measured before the dot moves or any text changes. Either end may be the left
  // one: a dot at column 10 and a mark at 4 give 4 to 10.
  int dcol = dotColumn(w), mcol = columnAt(w, w.markLine, w.markOffset);
  int left = std::min(dcol, mcol), right = std::max(dcol, mcol);
  bool dotWasUpper = w.dotLineNo < w.markLineNo;
  int32_t upper = std::min(w.dotLineNo, w.markLineNo), lower = std::max(w.dotLineNo, w.markLineNo);
  if (!dotWasUpper) w.setDot(w.markLine, w.markLineNo, 0);
  killDecision(ed);
  std::string* block = killBlock(ed);
  if (!block) return 0;
  // Each row takes its width plus a newline, so 3 rows of width 6 need 21 bytes.
  block->reserve(static_cast<size_t>(lower - upper + 1) * (right - left + 1));
  for (int32_t no = upper; no <= lower; ++no) {
    if (!cutSlice(ed, w, left, right, *block)) return 0;
    // The dot stays on the last row instead of moving past it.
    if (no < lower) w.setDot(w.dotLine->next, no + 1, 0);
  }
  w.updateFlags |= UPD_MOVE;
  if (dotWasUpper) {
    Position d = w.dot(), m = w.mark();
    w.setDot(m.line, m.lineNo, m.offset);
    w.setMark(d.line, d.lineNo, d.offset);
  }
  return 1;
}

int cmd::yankRectangle(Editor& ed, int, int n) {
  TextState& ts = ed.text;
  if (ts.killRing.empty()) return mlWrite(ed, ML_ABORT, "[nothing to yank]");
  if (int r = mustBeEditable(ed); r <= 0) return r;
  Window& w = *ed.curWindow();
  // The column is taken once, because the dot ends after the text of each row. With a repeat
  // count, the next copy starts on the line below the last row.
  int col = dotColumn(w);
  w.setMark(w.dotLine, w.dotLineNo, w.dotOffset);
  std::vector<std::string> lines = entryLines(ts.killRing.front());
  Position last = w.dot();
  for (int rep = 0; rep < n; ++rep) {
    if (repeatAborted(ed, rep)) return jo::abortCommand(ed, 1, 1);
    for (const std::string& text : lines) {
      if (!putAtColumn(ed, w, col, text)) return -1;
      last = w.dot();
      if (w.dotLine != w.buffer->head) w.setDot(w.dotLine->next, w.dotLineNo + 1, 0);
    }
  }
  w.setDot(last.line, last.lineNo, last.offset);
  w.updateFlags |= UPD_MOVE;
  return 1;
}

}  // namespace jo
