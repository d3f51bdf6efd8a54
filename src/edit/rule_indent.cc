// Token-rule indentation: the sum of what the tokens above say, the open
// brackets, and continued statements measured from their first line.
#include "edit/rule_indent.hh"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/buffer.hh"
#include "core/editor.hh"
#include "edit/electric.hh"
#include "hilight/hilight_scan.hh"
#include "hilight/hilight_selector.hh"
#include "hilight/hilight_state.hh"
#include "search/search_state.hh"

namespace jo {
namespace {

constexpr uint8_t IT_SELECTOR = 0x02, IT_C_STYLE = 0x04;
// How far a continued statement is followed up to its first line.
constexpr int kStatementLookUp = 64;

// The high byte of a token's scheme is its kind and the low byte its column value. CODE_PAIR is a
// flag instead: the other 15 bits then hold two packed values, so isPair must be tested before
// kind means anything.
enum : uint16_t {
  CODE_FIXED = 0x0400,
  CODE_SINGLE = 0x0500,
  CODE_NEXT = 0x0600,
  CODE_ONE = 0x0700,
  CODE_CONT = 0x0C00,
  CODE_OPEN = 0x1000,
  CODE_CLOSE = 0x1800,
  CODE_PAIR = 0x8000,
};

// The low six bits are the amount, 0x80 makes it quarters of width and 0x40 negates it. With width
// 8, 0x84 gives 4 * 8 / 4 = 8 and 0xC2 gives -4.
int columns(uint8_t v, int width) {
  int amount = v & 0x3f;
  if (v & 0x80) amount = amount * width / 4;
  return (v & 0x40) ? -amount : amount;
}

// One of the two 7-bit values packed into a u or v code.
int pairColumns(uint16_t packed, int width) {
  // Moves the two flag bits up to where columns expects them, leaving five bits of amount: 0x44
  // becomes 0x84, one full width. The masks also drop the CODE_PAIR bit when the caller passes
  // code >> 8.
  const uint8_t v = static_cast<uint8_t>((packed & 0x1f) | ((packed & 0x60) << 1));
  return columns(v, width);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

struct LineRules {
  std::vector<HlRun> runs;
  int firstNonBlank = 0;
  bool blank = true;
  // The runs that are tokens with an indentation code.
  template <class F>
  void eachToken(F f) const {
    for (const HlRun& r : runs)
      if (r.token && r.token->scheme) f(r, r.begin == firstNonBlank);
  }
  // The first token with a code, but only if it opens the line; when other text comes before it
  // the result is null.
  const HlRun* first() const {
    for (const HlRun& r : runs)
      if (r.token && r.token->scheme) return r.begin == firstNonBlank ? &r : nullptr;
    return nullptr;
  }
};

struct RuleIndenter {
  const Editor& ed;
  const Buffer& bp;
  uint8_t tableNo;
  const HilightTable& T;
  int tab, width;

  LineRules scan(const Line* lp) const {
    LineRules lr;
    std::string_view s(lp->text(), static_cast<size_t>(lp->length));
    while (lr.firstNonBlank < lp->length && isBlank(s[lr.firstNonBlank])) ++lr.firstNonBlank;
    lr.blank = lr.firstNonBlank == lp->length;
    const HlContext cx{ed.hilight.indentTables, tableNo, ed.search.tables, bp.charMask};
    // Each line is scanned from a fresh state, so its tokens don't depend on the lines above it.
    scanTokens(cx, s, HlState{}, lr.runs);
    return lr;
  }

  int columnAt(const Line* lp, int off) const {
    int col = 0;
    // A tab runs to the next stop: with tab 8, column 3 goes to 3 + 8 - 3 = 8.
    for (int i = 0; i < off && i < lp->length; ++i) col = lp->at(i) == '\t' ? col + tab - col % tab : col + 1;
    return col;
  }

  static uint16_t kind(const HlRun& r) { return r.token->scheme & 0xFF00; }
  static bool isPair(const HlRun& r) { return r.token->scheme & CODE_PAIR; }
  bool startsFixed(const LineRules& lr) const {
    const HlRun* f = lr.first();
    return f && !isPair(*f) && kind(*f) == CODE_FIXED;
  }
  bool continues(const LineRules& lr) const {
    bool c = false;
    lr.eachToken([&](const HlRun& r, bool) { c = c || (!isPair(r) && kind(r) == CODE_CONT); });
    return c;
  }

  // What a line above hands on: the sum of its codes, the brackets it leaves
  // open and how many more it closed than it opened.
  struct Effect {
    // contSum stays apart from sum because column also uses it to choose the line it measures
    // from.
    int sum = 0, contSum = 0;
    std::vector<int> open;
    int unmatchedClose = 0;
  };
  Effect effect(const Line* lp, const LineRules& lr) const {
    Effect e;
    lr.eachToken([&](const HlRun& r, bool first) {
      const uint16_t code = r.token->scheme;
      if (isPair(r)) {
        e.sum += pairColumns(code, width);
        // When the token opens its line, this half has already moved that line through column, so
        // the base includes it and adding it here would count it twice.
        if (!first) e.sum += pairColumns(code >> 8, width);
        return;
      }
      const int v = columns(static_cast<uint8_t>(code), width);
      switch (kind(r)) {
        case CODE_NEXT:
          e.sum += v;
          break;
        case CODE_SINGLE:
          // A single-line shift must not reach the lines below: a line moved by 4 to column 12
          // hands on 12 - 4 = 8.
          if (first) e.sum -= v;
          break;
        case CODE_ONE:
          if (!first) e.sum += v;
          break;
        case CODE_CONT:
          e.contSum += v;
          break;
        case CODE_OPEN:
          // Text inside the bracket lines up just after it; the innermost open bracket is at the
          // back.
          e.open.push_back(columnAt(lp, r.end));
          break;
        case CODE_CLOSE:
          if (e.open.empty())
            ++e.unmatchedClose;
          else
            e.open.pop_back();
          break;
        default:
          break;
      }
    });
    return e;
  }

  // The first line of the statement that lp ends: up while the line above
  // carries a continuation.
  const Line* statementStart(const Line* lp) const {
    for (int i = 0; i < kStatementLookUp; ++i) {
      const Line* up = lp->prev;
      while (up != bp.head && scan(up).blank) up = up->prev;
      // Blank lines are passed over, and the climb ends at the first line above that carries no
      // continuation.
      if (up == bp.head || !continues(scan(up))) return lp;
      lp = up;
    }
    return lp;
  }

  // -1 when onlyOwn and the line starts with no token that places it.
  int column(const Line* lp, bool onlyOwn) const {
    const LineRules own = scan(lp);
    const HlRun* f = own.first();
    // Tokens of the other kinds act only on the lines below, so they don't place their own line.
    if (onlyOwn && !(f && (isPair(*f) || kind(*f) == CODE_FIXED || kind(*f) == CODE_SINGLE || kind(*f) == CODE_ONE)))
      return -1;
    int adjust = 0;
    if (f) {
      const uint16_t code = f->token->scheme;
      if (isPair(*f))
        adjust = pairColumns(code >> 8, width);
      else if (kind(*f) == CODE_FIXED)
        return std::max(0, columns(static_cast<uint8_t>(code), width));
      else if (kind(*f) == CODE_SINGLE || kind(*f) == CODE_ONE)
        adjust = columns(static_cast<uint8_t>(code), width);
    }
    // Closing brackets seen in the lines already passed that still need their opening one further
    // up.
    int pendingClose = 0;
    int looked = 0;
    // Blank and fixed lines give no base but still use up the T.lines limit.
    for (const Line* up = lp->prev; up != bp.head && looked < T.lines; up = up->prev, ++looked) {
      const LineRules lr = scan(up);
      if (lr.blank || startsFixed(lr)) continue;
      Effect e = effect(up, lr);
      // Closes met below cancel this line's innermost opens.
      while (pendingClose > 0 && !e.open.empty()) {
        e.open.pop_back();
        --pendingClose;
      }
      pendingClose += e.unmatchedClose;
      // This line lies inside a bracket opened higher up, so its indentation is no base. After
      // "f(a," and "b)", the search passes "b)" and measures from "f(a,".
      if (pendingClose > 0) continue;
      if (!e.open.empty()) return e.open.back();
      // A continuing line is its own base. Otherwise the statement is over and its first line
      // counts: if a line at 4 continues by 8, the next sits at 12 and the one after returns to 4.
      const Line* start = e.contSum ? up : statementStart(up);
      const int base = columnAt(start, firstNonBlankOf(start));
      return std::max(0, base + e.sum + e.contSum + adjust);
    }
    // No usable line was found above, so the line is placed from column 0.
    return std::max(0, adjust);
  }

  static int firstNonBlankOf(const Line* lp) {
    int k = 0;
    while (k < lp->length && isBlank(lp->at(k))) ++k;
    return k;
  }
};

const HilightTable* tokenRules(const Editor& ed) {
  const Buffer& bp = *ed.curBuffer();
  const HilightTable* t = bp.indent ? ed.hilight.indentTables[bp.indent].get() : nullptr;
  return t && !(t->flags & IT_C_STYLE) ? t : nullptr;
}

}  // namespace

bool hasTokenRules(const Editor& ed) { return tokenRules(ed) != nullptr; }

uint8_t ruleTableAtDot(const Editor& ed) {
  const Buffer& bp = *ed.curBuffer();
  const HilightTable* t = bp.indent ? ed.hilight.indentTables[bp.indent].get() : nullptr;
  // Without a selector, or when it names no loaded table, the buffer's own table stays in force.
  if (!t || !(t->flags & IT_SELECTOR)) return bp.indent;
  const int no = selectedTable(ed, bp, t->selector, ed.curWindow()->dotLine);
  return no > 0 && ed.hilight.indentTables[no] ? static_cast<uint8_t>(no) : bp.indent;
}

int ruleIndentLine(Editor& ed, bool onlyOwn) {
  if (!tokenRules(ed)) return 0;
  Window& wp = *ed.curWindow();
  const Buffer& bp = *wp.buffer;
  const uint8_t no = ruleTableAtDot(ed);
  const HilightTable* T = ed.hilight.indentTables[no].get();
  // The selector may lead to a C-style table even though the buffer's own is not one; the line
  // then stays where it is.
  if (!T || (T->flags & IT_C_STYLE)) return 1;
  const int tab = bp.tabWidth ? bp.tabWidth : 8;
  const RuleIndenter ri{ed, bp, no, *T, tab, bp.indentWidth ? bp.indentWidth : tab};
  if (const int col = ri.column(wp.dotLine, onlyOwn); col >= 0) setLineIndent(ed, col);
  return 1;
}

}  // namespace jo
