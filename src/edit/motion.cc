// Motion: characters, lines with the goal column, paragraphs, buffer and
// line ends, goto-line.
#include <cstdlib>
#include <string>

#include "core/argument_source.hh"
#include "core/commands.hh"
#include "core/dot_motion.hh"
#include "core/editor.hh"
#include "core/utf8_chars.hh"
#include "display/message_line.hh"
#include "macro/macro_exec.hh"
#include "text/narrow.hh"
#include "text/text_state.hh"

namespace jo {

// In UTF-8 text the dot steps over whole characters, one at a time.
int moveBackChars(Window& w, int n) {
  // In 8-bit text a character is a byte, so the faster counting by whole lines serves.
  if (!isUtf8(*w.buffer)) return moveBack(w, n);
  for (; n > 0; --n) {
    if (w.dotOffset > 0) {
      w.dotOffset = static_cast<uint16_t>(previousCharOffset(*w.buffer, w.dotLine, w.dotOffset));
      continue;
    }
    // The head closes the ring of lines, so the line after it is the first one. Here the dot is
    // already at offset 0 of that line, and it stays there.
    if (w.dotLine->prev == w.buffer->head) return 0;
    w.dotLine = w.dotLine->prev;
    --w.dotLineNo;
    // Crossing to the previous line's end uses up one count, for the line break.
    w.dotOffset = w.dotLine->length;
  }
  return 1;
}

int moveForwardChars(Window& w, int n) {
  if (!isUtf8(*w.buffer)) return moveForward(w, n);
  Line* head = w.buffer->head;
  for (; n > 0; --n) {
    // The head is the end of the buffer. Arriving there on the last count succeeds; having counts
    // left over fails.
    if (w.dotLine == head) return 0;
    if (w.dotOffset < w.dotLine->length) {
      w.dotOffset = static_cast<uint16_t>(nextCharOffset(*w.buffer, w.dotLine, w.dotOffset));
      continue;
    }
    w.dotLine = w.dotLine->next;
    ++w.dotLineNo;
    w.dotOffset = 0;
  }
  return 1;
}

namespace {

// The cells of the character at offset i of lp at column col (tabs and
// control characters as in 8-bit text); returns its length.
int stepColumn(const Buffer& bp, const Line* lp, int i, int tab, int& col) {
  const auto* text = reinterpret_cast<const unsigned char*>(lp->text());
  const int len = isUtf8(bp) ? utf8CharLength(text, lp->length, i) : 1;
  // Plain ASCII needs the column, because a tab's width depends on it. Other characters, and
  // single bytes from 0x80 up, take their width from the UTF-8 lookup.
  if (len == 1 && text[i] < 0x80) {
    col += charWidth(text[i], col, tab);
    return 1;
  }
  col += utf8CharAt(text + i, lp->length - i).width;
  return len;
}

}  // namespace

// Counts bytes, with each line break as one. A count of 0 or less moves nothing and succeeds.
int moveBack(Window& w, int n) {
  while (n > 0) {
    if (w.dotOffset >= n) {
      w.dotOffset = static_cast<uint16_t>(w.dotOffset - n);
      return 1;
    }
    if (w.dotLine->prev == w.buffer->head) {
      w.dotOffset = 0;
      return 0;
    }
    // From offset 3 with n = 5, the three bytes and the line break leave 1, so the dot ends one
    // byte before the end of the previous line.
    n -= w.dotOffset + 1;
    w.dotLine = w.dotLine->prev;
    --w.dotLineNo;
    w.dotOffset = w.dotLine->length;
  }
  return 1;
}

int moveForward(Window& w, int n) {
  Line* head = w.buffer->head;
  while (n > 0) {
    if (w.dotLine == head) return 0;
    int avail = w.dotLine->length - w.dotOffset;
    if (n <= avail) {
      w.dotOffset = static_cast<uint16_t>(w.dotOffset + n);
      return 1;
    }
    // On a line of 10 bytes at offset 8 with n = 5, two bytes and the break are used, and the
    // remaining 2 are taken from the next line.
    n -= avail + 1;
    w.dotLine = w.dotLine->next;
    ++w.dotLineNo;
    w.dotOffset = 0;
  }
  return 1;
}

// Turns a character count from the dot into a byte count without moving the dot. A line break is
// one character and one byte.
long bytesOfChars(const Window& w, int n) {
  if (!isUtf8(*w.buffer)) return n;
  const Line* head = w.buffer->head;
  const Line* lp = w.dotLine;
  int off = w.dotOffset;
  long bytes = 0;
  for (; n > 0 && lp != head; --n) {
    if (off < lp->length) {
      const int next = nextCharOffset(*w.buffer, lp, off);
      bytes += next - off;
      off = next;
    } else {
      ++bytes;
      lp = lp->next;
      off = 0;
    }
  }
  // Characters asked for beyond the head are added one for one, so a count reaching past the end
  // still gives more bytes than the text holds.
  return bytes + n;
}

// The end of the buffer gives 0 and a line end gives a newline. Both are at most 0x20, which the
// paragraph motions rely on to skip them as white space.
int charAtDot(const Window& w) {
  if (w.dotLine == w.buffer->head) return 0;
  if (w.dotOffset >= w.dotLine->length) return '\n';
  return w.dotLine->uat(w.dotOffset);
}

int charWidth(unsigned char c, int col, int tabWidth) {
  // A tab runs to the next stop: at column 10 with width 8 it takes 6 cells. The width must not be
  // zero, which is why callers replace 0 with 8.
  if (c == '\t') return tabWidth - col % tabWidth;
  if (c < 0x20) return 2;
  return 1;
}

int columnAt(const Window& w, const Line* lp, int offset) {
  int tab = w.buffer->tabWidth ? w.buffer->tabWidth : 8;
  int col = 0;
  if (!isUtf8(*w.buffer)) {
    for (int i = 0; i < offset && i < lp->length; ++i) col += charWidth(lp->uat(i), col, tab);
    return col;
  }
  // Steps over whole characters, so an offset inside one counts that character in full.
  for (int i = 0; i < offset && i < lp->length;) i += stepColumn(*w.buffer, lp, i, tab, col);
  return col;
}

int dotColumn(const Window& w) { return columnAt(w, w.dotLine, w.dotOffset); }

// Puts the dot at the first character boundary at or past column c, or at the line's end if the
// line is too short. The result is true only for an exact hit.
int setDotColumn(Window& w, int c) {
  int tab = w.buffer->tabWidth ? w.buffer->tabWidth : 8;
  const Line* lp = w.dotLine;
  int i = 0, col = 0;
  while (c > 0 && i < lp->length) {
    const int before = col;
    i += isUtf8(*w.buffer) ? stepColumn(*w.buffer, lp, i, tab, col) : (col += charWidth(lp->uat(i), col, tab), 1);
    // With goal 3 and a leading tab of 8 cells, c falls to -5 and the dot stops after the tab.
    c -= col - before;
  }
  w.dotOffset = static_cast<uint16_t>(i);
  return c == 0;
}

// Line numbers start at 0, and lineCount stands for the head. The number is clamped to that range,
// and the update flag is left to the caller.
void gotoLineNumber(Window& w, int32_t no) {
  Buffer& bp = *w.buffer;
  if (no < 0) no = 0;
  if (no > bp.lineCount) no = bp.lineCount;
  int32_t fromDot = std::abs(no - w.dotLineNo);
  Line* lp;
  int32_t at;
  if (no <= fromDot && no <= bp.lineCount - no) {
    lp = bp.firstLine();
    at = 0;
  } else if (bp.lineCount - no < fromDot) {
    lp = bp.head;
    at = bp.lineCount;
  } else {
    lp = w.dotLine;
    at = w.dotLineNo;
  }
  for (; at < no; ++at) lp = lp->next;
  for (; at > no; --at) lp = lp->prev;
  w.setDot(lp, no, 0);
}

// A line with no characters counts as blank too.
bool isBlankLine(const Line* lp) {
  for (int i = 0; i < lp->length; ++i)
    if (lp->at(i) != ' ' && lp->at(i) != '\t') return false;
  return true;
}

namespace {

// A move within one line needs only the column flag; leaving the line needs the move flag.
void flagMove(Window& w, const Line* before) { w.updateFlags |= w.dotLine == before ? UPD_COLUMN : UPD_MOVE; }

int atTop(Editor& ed) { return mlWrite(ed, ML_ABORT, "[top of buffer]"); }
int atEnd(Editor& ed) { return mlWrite(ed, ML_ABORT, "[end of buffer]"); }

// Goal column: kept while line motions follow one another.
void takeGoal(Editor& ed, const Window& w) {
  // Must run before the dot moves, since it reads the current column. Later line motions in a row
  // reuse that goal, so passing through a short line does not lose it.
  if (!(ed.exec.lastFlag & CFLAG_LINE_MOTION)) ed.text.goalColumn = dotColumn(w);
  ed.exec.thisFlag |= CFLAG_LINE_MOTION;
}

void downLines(Window& w, int n) {
  for (; n > 0; --n) {
    w.dotLine = w.dotLine->next;
    ++w.dotLineNo;
  }
}

void upLines(Window& w, int n) {
  for (; n > 0; --n) {
    w.dotLine = w.dotLine->prev;
    --w.dotLineNo;
  }
}

// The line motion proper, once the goal column is known.
int lineDown(Editor& ed, Window& w, int n) {
  Buffer& bp = *w.buffer;
  // The sum is made in 64 bits so that a huge count cannot overflow. A move that lands exactly on
  // the head is allowed.
  if (static_cast<int64_t>(w.dotLineNo) + n > bp.lineCount) {
    if (w.dotLine != bp.head) {
      w.setDot(bp.head, bp.lineCount, 0);
      w.updateFlags |= UPD_MOVE;
    }
    return atEnd(ed);
  }
  downLines(w, n);
  setDotColumn(w, ed.text.goalColumn);
  w.updateFlags |= UPD_MOVE;
  return 1;
}

}  // namespace

int cmd::forwardChar(Editor& ed, int f, int n) {
  if (n < 0) return backwardChar(ed, f, -n);
  Window& w = *ed.curWindow();
  const Line* before = w.dotLine;
  int ok = moveForwardChars(w, n);
  flagMove(w, before);
  return ok ? 1 : atEnd(ed);
}

int cmd::backwardChar(Editor& ed, int f, int n) {
  if (n < 0) return forwardChar(ed, f, -n);
  Window& w = *ed.curWindow();
  const Line* before = w.dotLine;
  int ok = moveBackChars(w, n);
  flagMove(w, before);
  return ok ? 1 : atTop(ed);
}

int cmd::forwardLine(Editor& ed, int f, int n) {
  if (n < 0) return backwardLine(ed, f, -n);
  Window& w = *ed.curWindow();
  takeGoal(ed, w);
  return lineDown(ed, w, n);
}

int cmd::backwardLine(Editor& ed, int f, int n) {
  if (n < 0) return forwardLine(ed, f, -n);
  Window& w = *ed.curWindow();
  takeGoal(ed, w);
  // Too large a count still goes up to the first line at the goal column, and then reports the
  // top.
  if (n > w.dotLineNo) {
    if (w.dotLineNo != 0) {
      upLines(w, w.dotLineNo);
      setDotColumn(w, ed.text.goalColumn);
      w.updateFlags |= UPD_MOVE;
    }
    return atTop(ed);
  }
  upLines(w, n);
  setDotColumn(w, ed.text.goalColumn);
  w.updateFlags |= UPD_MOVE;
  return 1;
}

int cmd::gotoLine(Editor& ed, int f, int n) {
  Window& w = *ed.curWindow();
  long target = n;
  // Without an argument, or with 0, the line number is asked for. Numbers given by the user start
  // at 1.
  if (f == 0 || n == 0) {
    std::string answer;
    int r = fetchArgument(ed, "Goto line", 0, answer, 128);
    if (r <= 0) return r;
    size_t i = answer.find_first_not_of(" \t");
    std::string_view s = i == std::string::npos ? std::string_view{} : std::string_view(answer).substr(i);
    target = parseMacroInt(s);
    // An absolute number counts the narrowed-out lines as well.
    bool absolute = f != 0 && w.buffer->narrows;
    if (!s.empty() && (s[0] == '+' || s[0] == '-'))
      target += (absolute ? wholeLineNumber(*w.buffer, w.dotLine) : w.dotLineNo) + 1;
    if (absolute && target >= 1) {
      int32_t ringNo = 0;
      // The target may lie in narrowed-out text, so the reveal call supplies both the line and its
      // number in the ring for setDot.
      Line* lp = revealWholeLine(ed, *w.buffer, static_cast<int32_t>(target - 1), ringNo);
      ed.text.goalColumn = 0;
      ed.exec.thisFlag |= CFLAG_LINE_MOTION;
      w.setDot(lp, ringNo, 0);
      w.updateFlags |= UPD_MOVE;
      return lp == w.buffer->head ? atEnd(ed) : 1;
    }
    if (target < 1) {
      w.setDot(w.buffer->firstLine(), 0, 0);
      w.updateFlags |= UPD_MOVE;
      return atTop(ed);
    }
  }
  // Only a negative numeric argument arrives here below 1, because prompted answers were dealt
  // with above.
  if (target < 1) return 0;
  // A jump counts as a line motion with goal column 0, so a following line motion stays at the
  // left edge.
  ed.text.goalColumn = 0;
  ed.exec.thisFlag |= CFLAG_LINE_MOTION;
  // Anything past the head becomes lineCount + 1, which marks the failure and fits the type. With
  // 10 lines, target 11 is the head and succeeds, while 12 and 50 both become 11, stop at the head
  // and report the end.
  int32_t want = target - 1 > w.buffer->lineCount ? w.buffer->lineCount + 1 : static_cast<int32_t>(target - 1);
  gotoLineNumber(w, want > w.buffer->lineCount ? w.buffer->lineCount : want);
  w.updateFlags |= UPD_MOVE;
  if (want > w.buffer->lineCount) return atEnd(ed);
  return 1;
}

int cmd::beginningOfBuffer(Editor& ed, int, int) {
  Window& w = *ed.curWindow();
  w.setDot(w.buffer->firstLine(), 0, 0);
  w.updateFlags |= UPD_MOVE;
  return 1;
}

int cmd::endOfBuffer(Editor& ed, int, int) {
  Window& w = *ed.curWindow();
  // The end is the head itself, at offset 0, after the last line of text.
  w.setDot(w.buffer->head, w.buffer->lineCount, 0);
  w.updateFlags |= UPD_MOVE;
  return 1;
}

int cmd::beginningOfLine(Editor& ed, int, int) {
  Window& w = *ed.curWindow();
  w.dotOffset = 0;
  w.updateFlags |= UPD_COLUMN;
  return 1;
}

int cmd::endOfLine(Editor& ed, int, int) {
  Window& w = *ed.curWindow();
  w.dotOffset = w.dotLine->length;
  w.updateFlags |= UPD_COLUMN;
  return 1;
}

int cmd::forwardParagraph(Editor& ed, int f, int n) {
  if (n < 0) return backwardParagraph(ed, f, -n);
  Window& w = *ed.curWindow();
  Line* head = w.buffer->head;
  for (; n > 0; --n) {
    // Skips white space and line breaks to reach the next paragraph. The head also reads as 0, so
    // it needs its own exit.
    while (charAtDot(w) <= 0x20) {
      if (w.dotLine == head || !moveForward(w, 1)) {
        w.updateFlags |= UPD_MOVE;
        return atEnd(ed);
      }
    }
    w.dotOffset = 0;
    // Moves down at least one line, then stops on the blank line after the paragraph or on the
    // head.
    do {
      w.dotLine = w.dotLine->next;
      ++w.dotLineNo;
    } while (w.dotLine != head && !isBlankLine(w.dotLine));
  }
  w.updateFlags |= UPD_MOVE;
  return 1;
}

int cmd::backwardParagraph(Editor& ed, int f, int n) {
  if (n < 0) return forwardParagraph(ed, f, -n);
  Window& w = *ed.curWindow();
  Line* head = w.buffer->head;
  for (; n > 0; --n) {
    // A previous round may have stopped on a blank line, so white space is skipped backwards
    // before the next paragraph is climbed.
    while (charAtDot(w) <= 0x20) {
      if (!moveBack(w, 1)) {
        w.updateFlags |= UPD_MOVE;
        return atTop(ed);
      }
    }
    const Line* before = w.dotLine;
    w.dotOffset = 0;
    // Stops on the blank line above the paragraph, or on the first line if there is none.
    while (w.dotLine->prev != head && !isBlankLine(w.dotLine)) {
      w.dotLine = w.dotLine->prev;
      --w.dotLineNo;
    }
    // At the first paragraph's start another round would change nothing.
    if (w.dotLine == before && w.dotLine->prev == head) break;
  }
  w.updateFlags |= UPD_MOVE;
  return 1;
}

}  // namespace jo
