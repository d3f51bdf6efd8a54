// Words: motion, case changes, killing and counting.
#include <climits>
#include <cstdio>
#include <string>

#include "core/char_tables.hh"
#include "core/commands.hh"
#include "core/dot_motion.hh"
#include "core/editor.hh"
#include "core/utf8_chars.hh"
#include "display/message_line.hh"
#include "macro/variables.hh"
#include "search/search_state.hh"
#include "text/line_edit.hh"
#include "text/overwrite_chars.hh"
#include "text/region.hh"
#include "text/undo.hh"

namespace jo {
namespace {

// A line end and the head line are never inside a word, whatever the mask.
// In UTF-8 text every byte of a multi-byte character is part of a word, so
// a word never ends inside a character.
bool inWord(const Editor& ed, const Window& w) {
  if (w.dotLine == w.buffer->head || w.dotOffset >= w.dotLine->length) return false;
  const unsigned char c = w.dotLine->uat(w.dotOffset);
  return (c >= 0x80 && isUtf8(*w.buffer)) || isWordChar(ed, c);
}

// The bytes of the character at the dot in the other case, or "" when it
// has none. In UTF-8 text ASCII follows the character tables and the Latin-1
// letters their Unicode pairs (both cases take the same two bytes); no other
// character changes.
std::string otherCase(const Editor& ed, const Window& w, bool up) {
  const CharTables& tb = ed.search.tables;
  const Line* lp = w.dotLine;
  const unsigned char c = lp->uat(w.dotOffset);
  if (!isUtf8(*w.buffer) || c < 0x80) {
    const unsigned char to = up ? tb.toUpper(c) : tb.toLower(c);
    return to == c ? std::string() : std::string(1, static_cast<char>(to));
  }
  if (c != 0xc3 || w.dotOffset + 1 >= lp->length) return {};
  const unsigned char second = lp->uat(w.dotOffset + 1);
  if (second < 0x80 || second > 0xbf) return {};
  // U+00C0-U+00DE and U+00E0-U+00FE pair up 0x20 apart, but for the signs
  // U+00D7 and U+00F7; U+00DF and U+00FF have no partner here.
  const int cp = 0xc0 + (second - 0x80);
  if (cp == 0xd7 || cp == 0xf7 || cp == 0xdf || cp == 0xff) return {};
  const bool isUpper = cp < 0xe0;
  if (isUpper == up) return {};
  return {static_cast<char>(0xc3), static_cast<char>(second + (up ? -0x20 : 0x20))};
}

int atTop(Editor& ed) { return mlWrite(ed, ML_ABORT, "[top of buffer]"); }
int atEnd(Editor& ed) { return mlWrite(ed, ML_ABORT, "[end of buffer]"); }

void flagMove(Window& w, const Line* before) { w.updateFlags |= w.dotLine == before ? UPD_COLUMN : UPD_MOVE; }

enum class Case { Upper, Lower, Capital };

int changeWordCase(Editor& ed, int n, Case how) {
  if (n < 0) return 0;
  if (int r = mustBeEditable(ed); r <= 0) return r;
  Window& w = *ed.curWindow();
  const Line* before = w.dotLine;
  for (; n > 0; --n) {
    while (!inWord(ed, w)) {
      if (!moveForward(w, 1)) {
        flagMove(w, before);
        return 0;
      }
    }
    bool first = true;
    while (inWord(ed, w)) {
      bool up = how == Case::Upper || (how == Case::Capital && first);
      const std::string to = otherCase(ed, w, up);
      if (!to.empty()) overwriteChars(ed, w, w.dotOffset, to, kUpdOneLine);
      first = false;
      moveForwardChars(w, 1);
    }
  }
  flagMove(w, before);
  return 1;
}

int clampCount(long n) { return n > INT_MAX ? INT_MAX : static_cast<int>(n); }

}  // namespace

int cmd::forwardWord(Editor& ed, int f, int n) {
  if (n < 0) return backwardWord(ed, f, -n);
  Window& w = *ed.curWindow();
  const Line* before = w.dotLine;
  for (; n > 0; --n) {
    while (!inWord(ed, w)) {
      if (!moveForward(w, 1)) {
        flagMove(w, before);
        return atEnd(ed);
      }
    }
    while (inWord(ed, w)) moveForward(w, 1);
  }
  flagMove(w, before);
  return 1;
}

int cmd::backwardWord(Editor& ed, int f, int n) {
  if (n < 0) return forwardWord(ed, f, -n);
  Window& w = *ed.curWindow();
  const Line* before = w.dotLine;
  if (!moveBack(w, 1)) {
    flagMove(w, before);
    return atTop(ed);
  }
  for (; n > 0; --n) {
    while (!inWord(ed, w)) {
      if (!moveBack(w, 1)) {
        flagMove(w, before);
        return atTop(ed);
      }
    }
    while (inWord(ed, w)) {
      // A word at the very start of the buffer: the dot is already on its first character.
      if (!moveBack(w, 1)) {
        flagMove(w, before);
        return 1;
      }
    }
  }
  moveForward(w, 1);
  flagMove(w, before);
  return 1;
}

int cmd::upperCaseWord(Editor& ed, int, int n) { return changeWordCase(ed, n, Case::Upper); }
int cmd::lowerCaseWord(Editor& ed, int, int n) { return changeWordCase(ed, n, Case::Lower); }
int cmd::capitalizeWord(Editor& ed, int, int n) { return changeWordCase(ed, n, Case::Capital); }

int cmd::forwardKillWord(Editor& ed, int f, int n) {
  if (n == 0) return 1;
  if (n < 0) return backwardKillWord(ed, f, -n);
  if (int r = mustBeEditable(ed); r <= 0) return r;
  Window& w = *ed.curWindow();
  Position start = w.dot();
  long count = 0;
  bool ran_out = false;
  bool wholeWords = f || inWord(ed, w);
  for (; n > 0 && !ran_out; --n) {
    while (!inWord(ed, w)) {
      if (!moveForward(w, 1)) {
        ran_out = true;
        break;
      }
      ++count;
    }
    if (!wholeWords) break;
    while (!ran_out && inWord(ed, w)) {
      moveForward(w, 1);
      ++count;
    }
  }
  w.setDot(start.line, start.lineNo, start.offset);
  int r = deleteText(ed, clampCount(count), DEL_KILL | DEL_UNDO);
  if (ran_out) return atEnd(ed);
  if (!wholeWords && count == 0) return 0;
  return r;
}

int cmd::backwardKillWord(Editor& ed, int f, int n) {
  if (n == 0) return 1;
  if (n < 0) return forwardKillWord(ed, f, -n);
  if (int r = mustBeEditable(ed); r <= 0) return r;
  Window& w = *ed.curWindow();
  const Line* before = w.dotLine;
  if (!moveBack(w, 1)) {
    flagMove(w, before);
    return atTop(ed);
  }
  // The count is the distance back to the original dot.
  long count = 1;
  if (f || inWord(ed, w)) {
    int found = 0;
    bool atStart = false;
    while (found < n && !atStart) {
      while (!inWord(ed, w)) {
        if (!moveBack(w, 1)) {
          atStart = true;
          break;
        }
        ++count;
      }
      if (atStart) break;
      while (inWord(ed, w)) {
        if (!moveBack(w, 1)) {
          atStart = true;
          break;
        }
        ++count;
      }
      ++found;
    }
    if (found == n && !inWord(ed, w)) {
      moveForward(w, 1);
      --count;
    }
  } else {
    while (!inWord(ed, w)) {
      if (!moveBack(w, 1)) break;
      ++count;
    }
    if (inWord(ed, w)) {
      moveForward(w, 1);
      --count;
    }
  }
  flagMove(w, before);
  return deleteText(ed, clampCount(count), DEL_KILL | DEL_UNDO);
}

int cmd::countWords(Editor& ed, int, int) {
  Region rg;
  if (int r = getRegion(ed, rg); r <= 0) return r;
  const Buffer& bp = *ed.curBuffer();
  long chars = rg.size, words = 0;
  int lines = 1;
  bool wasWord = false;
  const Line* lp = rg.startLine;
  int off = rg.startOffset;
  for (long left = rg.size; left > 0 && lp != bp.head; --left) {
    bool word = false;
    if (off < lp->length) {
      word = isWordChar(ed, lp->uat(off));
      ++off;
    } else {
      ++lines;
      lp = lp->next;
      off = 0;
    }
    if (word && !wasWord) ++words;
    wasWord = word;
  }
  char text[96];
  std::snprintf(text, sizeof text, "%ld Words, %ld Chars, %d Lines", words, chars, lines);
  setVariable(ed, "$result", text);
  return mlWrite(ed, 0, "%s", text);
}

}  // namespace jo
