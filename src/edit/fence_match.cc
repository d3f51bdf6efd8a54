// The fence scanner and goto-matching-fence. In a buffer whose indentation
// rules are C-style, comments, strings and character literals are passed
// over; elsewhere the text is plain.
#include "edit/fence_match.hh"

#include <cctype>
#include <cstring>
#include <string_view>

#include "core/buffer.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "display/message_line.hh"
#include "display/screen_update.hh"
#include "hilight/hilight_state.hh"
#include "input/key_reader.hh"

namespace jo {
namespace {

// Finds the partner of a fence character, or the bracket or comment that encloses a position. A
// Walker steps through the buffer one character at a time; matchFenceAt chooses a matcher by the
// character it starts on, while findOpenBracket and insideComment walk backwards by themselves.
// Under C-style rules the bracket walks pass over comments, quotes and preprocessor lines. The
// search runs on a copy of the position, and the caller's is written on success alone, so a failed
// search leaves it as it was.
constexpr char kFences[] = "##/*><)(}{][\"\"''";
constexpr int kMaxDepth = 255;

// The buffer's lines form a ring closed by bp.head, which holds no text, so reaching head in
// either direction means the buffer has ended.
struct Walker {
  Buffer& bp;
  FencePos p;
  bool atLineEnd() const { return p.off >= p.line->length; }
  int ch() const { return p.off < p.line->length && p.off >= 0 ? p.line->uat(p.off) : '\n'; }
  // Outside the line this gives 0, where ch() gives a newline, so a look at the neighbouring
  // character cannot match a delimiter split over two lines.
  int at(int off) const { return off >= 0 && off < p.line->length ? p.line->uat(off) : 0; }
  // One character on (a line end counts one); false at the buffer's end.
  bool forward() {
    if (p.off < p.line->length) {
      ++p.off;
      return true;
    }
    if (p.line->next == bp.head) return false;
    p.line = p.line->next;
    ++p.no;
    p.off = 0;
    return true;
  }
  bool backward() {
    if (p.off > 0) {
      --p.off;
      return true;
    }
    if (p.line->prev == bp.head) return false;
    p.line = p.line->prev;
    --p.no;
    p.off = p.line->length;
    return true;
  }
};

bool escaped(const Line* lp, int off) {
  int k = 0;
  while (off - 1 - k >= 0 && lp->at(off - 1 - k) == '\\') ++k;
  // An odd run of backslashes escapes the character. After two backslashes a quote is a real one,
  // since they escape each other.
  return k % 2;
}

// Where the code of a line ends: before a "//" outside strings.
int codeEnd(const Line* lp) {
  char quote = 0;
  for (int i = 0; i < lp->length; ++i) {
    char c = lp->at(i);
    if (quote) {
      if (c == quote && !escaped(lp, i)) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '/' && i + 1 < lp->length && lp->at(i + 1) == '/') {
      return i;
    }
  }
  return lp->length;
}

// The quote at w.p matched within its line in the direction: 1, or 0.
int skipQuote(Walker& w, int dir) {
  const char q = static_cast<char>(w.ch());
  for (int i = w.p.off + dir; i >= 0 && i < w.p.line->length; i += dir)
    if (w.p.line->at(i) == q && !escaped(w.p.line, i)) {
      // The walker is left on the partner quote, so the caller's next step moves past it. On
      // failure it has not moved.
      w.p.off = i;
      return 1;
    }
  return 0;
}

bool isOpener(int c) { return c == '(' || c == '[' || c == '{'; }
// Partners sit next to each other in kFences at an even and an odd index, so flipping the lowest
// bit finds one from the other: "(" is at 7 and ")" at 6. The quotes and "#" are listed twice and
// are their own partners.
int partner(int c) {
  const char* at = std::strchr(kFences, c);
  return at ? kFences[(at - kFences) ^ 1] : 0;
}

bool isDirectiveLine(const Line* lp);
bool passDirective(Walker& w, int dir);

// Brackets: walks from p (on a bracket) to its partner.
int matchBracket(Editor& ed, Walker& w, bool cmode) {
  // Holds the partner each open bracket is waiting for, innermost on top.
  char stack[kMaxDepth + 1];
  int depth = 0;
  stack[depth++] = static_cast<char>(partner(w.ch()));
  const int dir = isOpener(w.ch()) || w.ch() == '<' ? 1 : -1;
  for (;;) {
    const Line* was = w.p.line;
    if (!(dir > 0 ? w.forward() : w.backward())) return 0;
    if (cmode && w.p.line != was) {
      if (!passDirective(w, dir)) return 0;
      // passDirective has left the walker at the far edge of the directive line, so the next step
      // leaves that line.
      if (isDirectiveLine(w.p.line)) continue;
    }
    if (cmode) {
      if (dir > 0 && w.p.off >= codeEnd(w.p.line)) {
        w.p.off = w.p.line->length;  // the rest of the line is a comment
        continue;
      }
      if (dir < 0 && w.p.off >= codeEnd(w.p.line) && w.p.off < w.p.line->length) {
        // Stands on the first slash of the "//"; the next step back is then on code.
        w.p.off = codeEnd(w.p.line);
        continue;
      }
    }
    const int c = w.ch();
    if (cmode && dir > 0 && c == '/' && w.at(w.p.off + 1) == '*') {
      w.forward();
      while (!(w.ch() == '*' && w.at(w.p.off + 1) == '/'))
        if (!w.forward()) return 0;
      // Moves to the closing slash, so the next step is past the comment.
      w.forward();
      continue;
    }
    if (cmode && dir < 0 && c == '/' && w.at(w.p.off - 1) == '*') {
      w.backward();
      while (!(w.ch() == '/' && w.at(w.p.off + 1) == '*'))
        if (!w.backward()) return 0;
      continue;
    }
    if (cmode && (c == '"' || c == '\'') && !escaped(w.p.line, w.p.off)) {
      if (!skipQuote(w, dir)) return -1;
      continue;
    }
    // Angle brackets are looked at only as the awaited partner; they do not nest as the other
    // brackets do.
    if (c != stack[depth - 1] && (c == 0 || !std::strchr(")(}{][", c))) continue;
    if (c == stack[depth - 1]) {
      if (--depth == 0) return 1;
      continue;
    }
    // A bracket of the search's own direction nests; the other kind is a mismatch.
    if (isOpener(c) != (dir > 0)) return 0;
    if (depth >= kMaxDepth) {
      mlWrite(ed, ML_ERROR, "[Too many nested fences]");
      return -1;
    }
    stack[depth++] = static_cast<char>(partner(c));
  }
}

// The directive of a line starting with "#": its name, or empty.
std::string_view directive(const Line* lp) {
  int i = 0;
  while (i < lp->length && (lp->at(i) == ' ' || lp->at(i) == '\t')) ++i;
  if (i >= lp->length || lp->at(i) != '#') return {};
  ++i;
  while (i < lp->length && (lp->at(i) == ' ' || lp->at(i) == '\t')) ++i;
  int b = i;
  while (i < lp->length && std::isalpha(lp->uat(i))) ++i;
  return {lp->text() + b, static_cast<size_t>(i - b)};
}

int matchDirective(Walker& w) {
  std::string_view d = directive(w.p.line);
  // Two letters are enough to tell the kinds apart: "if" also covers ifdef and ifndef, and "el"
  // covers else and elif.
  const bool isIf = d.starts_with("if"), isElse = d.starts_with("el"), isEnd = d.starts_with("en");
  if (!isIf && !isElse && !isEnd) return 0;
  const int dir = isEnd ? -1 : 1;
  int nest = 0;
  for (;;) {
    Line* next = dir > 0 ? w.p.line->next : w.p.line->prev;
    if (next == w.bp.head) return 0;
    w.p.line = next;
    w.p.no += dir;
    std::string_view e = directive(w.p.line);
    if (e.empty()) continue;
    const bool opens = dir > 0 ? e.starts_with("if") : e.starts_with("en");
    const bool closes = dir > 0 ? (e.starts_with("el") || e.starts_with("en")) : e.starts_with("if");
    if (opens) {
      ++nest;
    } else if (closes) {
      if (nest == 0) break;
      // An inner else leaves the level open, as its endif is still to come. Going down from an
      // outer #if over #if, #else, #endif, #else, nest goes 1, 1, 0, and the last #else is the
      // match.
      if (dir < 0 || e.starts_with("en")) --nest;
    }
  }
  // The line has a directive name, so a "#" is there to stop the loop.
  int i = 0;
  while (w.p.line->at(i) != '#') ++i;
  w.p.off = i;
  return 1;
}

bool isDirectiveLine(const Line* lp) {
  int i = 0;
  while (i < lp->length && (lp->at(i) == ' ' || lp->at(i) == '\t')) ++i;
  return i < lp->length && lp->at(i) == '#';
}

bool endsContinued(const Line* lp) { return lp->length > 0 && lp->at(lp->length - 1) == '\\'; }

// Just moved onto a new line (forwards at its start, backwards at its end):
// a preprocessor line is passed over, and so are the branches of its
// conditional that the scan does not follow (forwards all after the first,
// backwards all before the last). False when the buffer ends first.
bool passDirective(Walker& w, int dir) {
  if (!isDirectiveLine(w.p.line)) return true;
  if (dir > 0) {
    // Walking down into an else means the first branch has just been read. Its siblings are jumped
    // over up to the endif, since a "{" repeated in each branch would otherwise be counted more
    // than once.
    if (directive(w.p.line).starts_with("el")) {
      while (!directive(w.p.line).starts_with("en"))
        if (matchDirective(w) != 1) return false;
    }
    // Lines joined by a trailing backslash still belong to the directive.
    while (endsContinued(w.p.line) && w.p.line->next != w.bp.head) {
      w.p.line = w.p.line->next;
      ++w.p.no;
    }
    w.p.off = w.p.line->length;
    return true;
  }
  // Walking up into an else means the last branch has just been read, so go straight to the #if
  // that starts the conditional, counting nested ones on the way.
  if (directive(w.p.line).starts_with("el")) {
    int nest = 0;
    for (;;) {
      if (w.p.line->prev == w.bp.head) return false;
      w.p.line = w.p.line->prev;
      --w.p.no;
      const std::string_view d = directive(w.p.line);
      if (d.starts_with("en")) {
        ++nest;
      } else if (d.starts_with("if")) {
        if (nest == 0) break;
        --nest;
      }
    }
  }
  w.p.off = 0;
  return true;
}

// A comment delimiter: "/*" forwards to its "*/", "*/" backwards to its "/*".
int matchComment(Walker& w) {
  const int c = w.ch();
  const bool back = (c == '*' && w.at(w.p.off + 1) == '/') || (c == '/' && w.at(w.p.off - 1) == '*');
  if (back) {
    if (c == '/') w.backward();
    while (w.backward())
      if (w.ch() == '/' && w.at(w.p.off + 1) == '*') return 1;
    return 0;
  }
  if (c == '/') w.forward();
  while (w.forward())
    if (w.ch() == '*' && w.at(w.p.off + 1) == '/') return 1;
  return 0;
}

int matchQuote(Walker& w, bool backwards) {
  const int q = w.ch();
  const int dir = backwards ? -1 : 1;
  while (dir > 0 ? w.forward() : w.backward()) {
    // A "{" in column 0 ends the search in both directions; this is what limits a quote without a
    // partner, as this walk does cross line ends.
    if (w.p.off == 0 && w.ch() == '{') return 0;
    if (w.ch() == q && !escaped(w.p.line, w.p.off)) return 1;
  }
  return 0;
}

bool cStyle(const Editor& ed, const Buffer& bp) {
  const HilightTable* t = ed.hilight.indentTables[bp.indent].get();
  return bp.indent && t && (t->flags & 0x04);
}

}  // namespace

// The character decides the direction, except for quotes, which look the same at both ends; for
// them bit 0x04 of n asks for a backward search.
int matchFenceAt(Editor& ed, Buffer& bp, FencePos& p, int n) {
  Walker w{bp, p};
  const int c = w.ch();
  if (w.atLineEnd() || p.line == bp.head || !std::strchr(kFences, c)) return 0;
  int r;
  if (c == '#')
    r = matchDirective(w);
  else if (c == '/' || c == '*')
    r = matchComment(w);
  else if (c == '"' || c == '\'')
    r = matchQuote(w, n & 0x04);
  else
    r = matchBracket(ed, w, cStyle(ed, bp));
  if (r > 0) p = w.p;
  return r;
}

int findOpenBracket(Editor& ed, Buffer& bp, FencePos& p, int maxLines) {
  Walker w{bp, p};
  const bool cmode = cStyle(ed, bp);
  const int32_t stopNo = p.no - maxLines;
  char stack[kMaxDepth + 1];
  int depth = 0;
  for (;;) {
    const Line* was = w.p.line;
    if (!w.backward()) break;
    if (w.p.no < stopNo) return 0;
    if (cmode && w.p.line != was) {
      if (!passDirective(w, -1)) return 0;
      if (isDirectiveLine(w.p.line)) continue;
    }
    if (cmode && w.p.off >= codeEnd(w.p.line) && w.p.off < w.p.line->length) {
      w.p.off = codeEnd(w.p.line);
      continue;
    }
    const int c = w.ch();
    if (cmode && c == '/' && w.at(w.p.off - 1) == '*') {
      w.backward();
      while (!(w.ch() == '/' && w.at(w.p.off + 1) == '*'))
        if (!w.backward()) return 0;
      continue;
    }
    if (cmode && (c == '"' || c == '\'') && !escaped(w.p.line, w.p.off)) {
      if (!skipQuote(w, -1)) return 0;
      continue;
    }
    if (c == 0 || !std::strchr(")(}{][", c)) continue;
    // Going backwards, a closer is pushed as the opener it needs. From the end of "f(a[1]," the
    // "]" pushes "[", the "[" pops it, and "(" meets an empty stack and is the answer.
    if (!isOpener(c)) {
      if (depth >= kMaxDepth) return 0;
      stack[depth++] = static_cast<char>(partner(c));
    } else if (depth == 0) {
      p = w.p;
      return 1;
    } else if (stack[--depth] != c) {
      return 0;
    }
  }
  return 0;
}

bool insideComment(Buffer& bp, const FencePos& p, FencePos& start, int maxLines) {
  Walker w{bp, p};
  const int32_t stopNo = p.no - maxLines;
  while (w.backward()) {
    if (w.p.no < stopNo) return false;
    // Meeting the end of another comment first means p is outside any block comment.
    if (w.ch() == '/' && w.at(w.p.off - 1) == '*') return false;
    if (w.ch() == '/' && w.at(w.p.off + 1) == '*' && w.p.off < codeEnd(w.p.line)) {
      start = w.p;
      return true;
    }
  }
  return false;
}

namespace cmd {

int gotoMatchingFence(Editor& ed, int f, int n) {
  // Bits of n: 0x01 rings the bell when there is no match, 0x02 shows the match briefly and comes
  // back, 0x04 searches backwards from a quote. Without an argument the dot moves and a failure
  // rings.
  if (!f) n = 1;
  Window& wp = *ed.curWindow();
  Buffer& bp = *wp.buffer;
  FencePos p{wp.dotLine, wp.dotLineNo, wp.dotOffset};
  int r = matchFenceAt(ed, bp, p, n);
  if (r <= 0) {
    if (r == 0 && (n & 0x01)) bell_abort(ed);
    return r;
  }
  if (!(n & 0x02)) {
    wp.setDot(p.line, p.no, p.off);
    wp.updateFlags |= UPD_MOVE;
    return r;
  }
  const FencePos back{wp.dotLine, wp.dotLineNo, wp.dotOffset};
  const int32_t top = wp.topLineNo;
  wp.setDot(p.line, p.no, p.off);
  wp.updateFlags |= UPD_MOVE;
  update_screen(ed, true);
  waitPause(ed);
  wp.setDot(back.line, back.no, back.off);
  // Showing the match may have scrolled the window, so the old top line is restored along with the
  // dot.
  if (wp.topLineNo != top) {
    wp.topLineNo = top;
    wp.updateFlags |= 0x1c80;
  }
  wp.updateFlags |= UPD_MOVE;
  return r;
}

}  // namespace cmd
}  // namespace jo
