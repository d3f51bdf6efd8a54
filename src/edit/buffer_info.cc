// buffer-info and insert-file-name: the buffer's position report and names.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/commands.hh"
#include "core/dot_motion.hh"
#include "core/editor.hh"
#include "core/loop.hh"
#include "display/message_line.hh"
#include "macro/variables.hh"
#include "text/line_edit.hh"

namespace jo {

// Reports where the dot stands in its buffer, and inserts the buffer's file name or buffer name as
// text. The report walks the whole line list for its totals and leaves its text in $result; a zero
// argument gives bar-separated fields there and no message. For the insertion, the argument's sign
// picks the name and its size the number of copies.
int cmd::bufferInfo(Editor& ed, int, int n) {
  const Window& w = *ed.curWindow();
  const Buffer& bp = *w.buffer;
  long lines = 0, chars = 0, before = 0, dotIndex = 0;
  for (const Line* lp = bp.firstLine(); lp != bp.head; lp = lp->next) {
    if (lp == w.dotLine) {
      dotIndex = lines;
      before = chars + w.dotOffset;
    }
    ++lines;
    // The extra one is the line's newline: "ab" and "c" make 5 chars, and a dot after the "c" has
    // 4 before it, 80%.
    chars += lp->length + 1;
  }
  // The walk stops at the head without visiting it, so a dot there is placed after all the text.
  if (w.dotLine == bp.head) {
    dotIndex = lines;
    before = chars;
  }
  const Line* dl = w.dotLine;
  int c = dl != bp.head && w.dotOffset < dl->length ? dl->uat(w.dotOffset) : '\n';
  int percent = chars ? static_cast<int>(before * 100 / chars) : 0;
  int row = w.dotLineNo - w.topLineNo;
  int col = dotColumn(w), endCol = columnAt(w, dl, dl->length);
  char text[256];
  if (n == 0) {
    std::snprintf(text, sizeof text, "|%ld|%ld|%d|%d|%ld|%ld|%d|%d|%d|%d|%d|0x%02x|", dotIndex + 1, lines + 1,
                  w.dotOffset, dl->length, before, chars, percent, row, w.depth - 1, col, endCol, c);
    setVariable(ed, "$result", text);
    return 1;
  }
  std::snprintf(text, sizeof text,
                "Line %ld/%ld Col %d/%d Char %ld/%ld (%d%%) Win Line %d/%d ACol %d/%d char %d (0x%02x)", dotIndex + 1,
                lines + 1, w.dotOffset, dl->length, before, chars, percent, row, w.depth - 1, col, endCol, c, c);
  setVariable(ed, "$result", text);
  return mlWrite(ed, 0, "%s", text);
}

int cmd::insertFileName(Editor& ed, int f, int n) {
  if (n == 0) return 1;
  Buffer* bp = ed.curBuffer();
  if (n > 0 && !bp->hasFile()) return jo::abortCommand(ed, f, n);
  if (int r = mustBeEditable(ed); r <= 0) return r;
  std::string name = n > 0 ? bp->fileName : bp->name;
  InsertRun run(ed, InsUndo::Inserted);
  bool ok = true;
  for (int i = std::abs(n); i > 0 && ok; --i) {
    for (char c : name) {
      if (!insertChars(ed, 1, static_cast<unsigned char>(c), run)) {
        ok = false;
        break;
      }
    }
  }
  // Reached after a failed insertion too.
  run.close();
  return ok ? 1 : 0;
}

}  // namespace jo
