// C-style indentation: the innermost open bracket above a line decides its
// base column; the line's own first word adjusts it.
#include "edit/c_indent.hh"

#include <cctype>
#include <cstring>
#include <string_view>

#include "core/buffer.hh"
#include "core/editor.hh"
#include "edit/electric.hh"
#include "edit/fence_match.hh"
#include "hilight/hilight_state.hh"

namespace jo {
namespace {

// How far up the scans look for an open bracket or comment.
constexpr int kLookUp = 2000;

const HilightTable* cRules(const Editor& ed) {
  const Buffer& bp = *ed.curBuffer();
  const HilightTable* t = ed.hilight.indentTables[bp.indent].get();
  return bp.indent && t && (t->flags & 0x04) ? t : nullptr;
}

// An indentation value in columns: an amount, negative with 0x40, counted
// in quarters of the indent width with 0x80.
int columns(uint8_t v, int width) {
  int amount = v & 0x3f;
  if (v & 0x80) amount = amount * width / 4;
  return (v & 0x40) ? -amount : amount;
}

int firstNonBlank(const Line* lp) {
  int k = 0;
  while (k < lp->length && (lp->at(k) == ' ' || lp->at(k) == '\t')) ++k;
  return k;
}

int columnAt(const Line* lp, int off, int tab) {
  int col = 0;
  for (int i = 0; i < off && i < lp->length; ++i) col = lp->at(i) == '\t' ? col + tab - col % tab : col + 1;
  return col;
}

bool startsWord(std::string_view rest, std::string_view word) {
  if (!rest.starts_with(word)) return false;
  return rest.size() == word.size() ||
         !(std::isalnum(static_cast<unsigned char>(rest[word.size()])) || rest[word.size()] == '_');
}

// The last code line above lp (blank lines and "//" lines passed over).
const Line* previousCodeLine(const Buffer& bp, const Line* lp) {
  for (const Line* l = lp->prev; l != bp.head; l = l->prev) {
    const int k = firstNonBlank(l);
    if (k < l->length && !(l->at(k) == '/' && k + 1 < l->length && l->at(k + 1) == '/')) return l;
  }
  return nullptr;
}

// A head that takes one statement without braces: if (...), for, while, else.
bool isBracelessHead(const Line* l) {
  int e = l->length;
  while (e > 0 && (l->at(e - 1) == ' ' || l->at(e - 1) == '\t')) --e;
  std::string_view t(l->text() + firstNonBlank(l), static_cast<size_t>(e - firstNonBlank(l)));
  if (t.empty() || t.back() == ';' || t.back() == '{' || t.back() == '}') return false;
  if (startsWord(t, "else") || startsWord(t, "do")) return true;
  return t.back() == ')' && (startsWord(t, "if") || startsWord(t, "for") || startsWord(t, "while") ||
                             startsWord(t, "} else if") || startsWord(t, "else if"));
}

// The last character of a line's code: strings, character literals and
// comments left out; 0 when the line holds no code or starts in a comment.
char lastCodeChar(const Line* l) {
  const int k = firstNonBlank(l);
  if (k < l->length && (l->at(k) == '*' || l->at(k) == '#')) return 0;
  char last = 0, quote = 0;
  bool inComment = false;
  for (int i = k; i < l->length; ++i) {
    const char ch = l->at(i);
    const char next = i + 1 < l->length ? l->at(i + 1) : 0;
    if (inComment) {
      if (ch == '*' && next == '/') inComment = false, ++i;
    } else if (quote) {
      if (ch == '\\')
        ++i;
      else if (ch == quote)
        quote = 0, last = ch;
    } else if (ch == '/' && next == '/') {
      break;
    } else if (ch == '/' && next == '*') {
      inComment = true, ++i;
    } else if (ch == '"' || ch == '\'') {
      quote = ch;
    } else if (ch != ' ' && ch != '\t') {
      last = ch;
    }
  }
  return last;
}

// Where a line's code ends: before a "//" outside strings.
int codeEndOf(const Line* l) {
  char quote = 0;
  for (int i = 0; i < l->length; ++i) {
    const char ch = l->at(i);
    if (quote) {
      if (ch == '\\')
        ++i;
      else if (ch == quote)
        quote = 0;
    } else if (ch == '"' || ch == '\'') {
      quote = ch;
    } else if (ch == '/' && i + 1 < l->length && l->at(i + 1) == '/') {
      return i;
    }
  }
  return l->length;
}

// Whether the statement on the line above goes on onto this one.
bool continuesStatement(const Line* prev) {
  const char last = lastCodeChar(prev);
  return last && !std::strchr(";{},:", last);
}

bool wordAt(const Line* l, int i, std::string_view word) {
  std::string_view t(l->text() + i, static_cast<size_t>(l->length - i));
  const bool starts = i == 0 || l->at(i - 1) == ' ' || l->at(i - 1) == '\t' || l->at(i - 1) == '}';
  if (!starts || !t.starts_with(word)) return false;
  return t.size() == word.size() || std::strchr(" \t({", t[word.size()]);
}

// The line of the "if" that an "else" on lp belongs to: going up to the
// enclosing block's line, each "else" met waits for one more "if"; closed
// blocks are passed over. Null when none is found.
const Line* ifOfElse(const Buffer& bp, const Line* lp, const Line* block) {
  int elses = 0, depth = 0;
  for (const Line* l = lp->prev; l != bp.head && l != block; l = l->prev) {
    const int k = firstNonBlank(l);
    if (k < l->length && l->at(k) == '#') continue;
    const int end = codeEndOf(l);
    for (int i = end - 1; i >= k; --i) {
      const char ch = l->at(i);
      if (ch == '}')
        ++depth;
      else if (ch == '{' && depth > 0)
        --depth;
      else if (depth == 0 && wordAt(l, i, "else"))
        ++elses;
      else if (depth == 0 && wordAt(l, i, "if") && elses-- == 0)
        return l;
    }
  }
  return nullptr;
}

}  // namespace

bool hasCStyleRules(const Editor& ed) { return cRules(ed) != nullptr; }

const std::string* commentContinuation(const Editor& ed) {
  const HilightTable* T = cRules(ed);
  return T && !T->commentCont.empty() ? &T->commentCont : nullptr;
}

int cIndentLine(Editor& ed, bool* inComment) {
  if (inComment) *inComment = false;
  const HilightTable* T = cRules(ed);
  if (!T) return 0;
  Window& wp = *ed.curWindow();
  Buffer& bp = *wp.buffer;
  Line* lp = wp.dotLine;
  const int tab = bp.tabWidth ? bp.tabWidth : 8;
  const int width = bp.indentWidth ? bp.indentWidth : tab;
  const int s = columns(T->cParams[0], width), e = columns(T->cParams[2], width);
  const int c = columns(T->cParams[3], width), x = columns(T->cParams[4], width);
  const int w = columns(T->cParams[5], width), a = columns(T->cParams[6], width);
  const int k = firstNonBlank(lp);
  std::string_view rest(lp->text() + k, static_cast<size_t>(lp->length - k));
  FencePos here{lp, wp.dotLineNo, 0};
  FencePos comment{};
  int col;
  if (!rest.empty() && rest[0] == '#') {
    col = 0;
  } else if (insideComment(bp, here, comment, kLookUp)) {
    if (inComment) *inComment = true;
    col = columnAt(comment.line, comment.off, tab) + (!rest.empty() && rest[0] == '*' ? 1 : 3);
  } else {
    FencePos open = here;
    if (findOpenBracket(ed, bp, open, kLookUp) != 1) {
      col = 0;
    } else if (open.line->at(open.off) != '{') {
      // Inside a call or index: under the first argument.
      int after = open.off + 1;
      while (after < open.line->length && (open.line->at(after) == ' ' || open.line->at(after) == '\t')) ++after;
      const int lineIndent = columnAt(open.line, firstNonBlank(open.line), tab);
      col = after >= open.line->length ? lineIndent + c : columnAt(open.line, after, tab);
      if (x > 0 && col > lineIndent + x) col = lineIndent + x;
    } else {
      // In a block: one level in from the line holding its "{".
      const int L = columnAt(open.line, firstNonBlank(open.line), tab);
      std::string_view head(open.line->text() + firstNonBlank(open.line),
                            static_cast<size_t>(open.line->length - firstNonBlank(open.line)));
      const bool isSwitch = startsWord(head, "switch") || startsWord(head, "} switch");
      const bool isNamespace = startsWord(head, "namespace") || head.starts_with("extern \"C\"");
      const int b = columns(T->cParams[1], width);
      col = isNamespace ? L : L <= b ? s : L + e;
      if (isSwitch) col += w;
      if (!rest.empty() && rest[0] == '}') {
        col = L;
      } else if (startsWord(rest, "case") || startsWord(rest, "default")) {
        col += a;
      } else if (const Line* ifLine = startsWord(rest, "else") ? ifOfElse(bp, lp, open.line) : nullptr) {
        col = columnAt(ifLine, firstNonBlank(ifLine), tab);
      } else {
        const Line* prev = previousCodeLine(bp, lp);
        if (prev && prev != open.line && isBracelessHead(prev)) {
          // The statement of a head, or its "{" line placed by b.
          const int headCol = columnAt(prev, firstNonBlank(prev), tab);
          col = !rest.empty() && rest[0] == '{' ? headCol + columns(T->cParams[1], width) : headCol + s;
        } else if (prev && prev != open.line && (rest.empty() || rest[0] != '{') && continuesStatement(prev)) {
          col += c;
        }
      }
    }
    // A label: an identifier and a colon ending the line.
    size_t id = 0;
    while (id < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[id])) || rest[id] == '_')) ++id;
    if (id > 0 && id + 1 == rest.size() && rest[id] == ':' && !startsWord(rest, "default")) col = 0;
  }
  if (col < 0) col = 0;
  setLineIndent(ed, col);
  return 1;
}

}  // namespace jo
