// The line scanner: token lookup at each position, brackets, continuations,
// rest-of-line tokens and table switches.
#include "hilight/hilight_scan.hh"

#include <algorithm>

#include "core/char_tables.hh"

namespace jo {
namespace {

// Splits one line into coloured runs and works out the state the next line starts from. run first
// finishes a continuation or bracket carried in, then moves left to right: a column range starting
// at this offset wins, else find picks a token, else one character takes the current scheme. A
// matched token can switch table, open a bracket, mark a continuation or colour the rest of the
// line. Colours go through emit, which does nothing without a run list, so the same walk serves
// callers that need only the state.
struct Scanner {
  const HlContext& cx;
  std::string_view s;
  std::vector<HlRun>* runs;
  const int n;
  bool separate = false;

  // An empty range is dropped unless replacement text must show there. Touching runs of one scheme
  // merge: [0,3) and [3,4) become [0,4). Runs keep the text and token pointers as given, so the
  // table must outlive them.
  void emit(int b, int e, uint16_t scheme, const std::string* text = nullptr, const HilightToken* tok = nullptr) {
    if (!runs || (e <= b && !text)) return;
    if (separate && tok) {
      runs->push_back(HlRun{b, e, scheme, text, tok});
      return;
    }
    if (!text && !runs->empty()) {
      HlRun& last = runs->back();
      if (!last.text && !last.token && last.end == b && last.scheme == scheme) {
        last.end = e;
        return;
      }
    }
    runs->push_back(HlRun{b, e, scheme, text});
  }

  const HilightTable* table(uint8_t no) const {
    uint8_t t = no ? no : cx.bufferTable;
    return cx.tables[t].get();
  }

  bool isWord(int i) const { return i >= 0 && i < n && cx.chars.isWord(static_cast<unsigned char>(s[i]), cx.wordMask); }

  bool onlyBlanksBefore(int pos) const {
    for (int i = 0; i < pos; ++i)
      if (s[i] != ' ' && s[i] != '\t') return false;
    return true;
  }

  // Starts at index 1 because byFirst already matched character 0. With fold only the line's
  // character is lowered, so the literal must be stored in lower case.
  bool literalAt(const std::string& lit, int pos, bool fold) const {
    if (pos + static_cast<int>(lit.size()) > n) return false;
    for (size_t k = 1; k < lit.size(); ++k) {
      unsigned char c = static_cast<unsigned char>(s[pos + k]);
      if ((fold ? cx.chars.toLower(c) : c) != static_cast<unsigned char>(lit[k])) return false;
    }
    return true;
  }

  bool accept(const HilightToken& t, const PatternMatch& m, int pos, bool inEol) const {
    if (m.end < 0) return false;
    if (inEol && !(t.type & TOK_IN_EOL)) return false;
    if ((t.type & TOK_LINE_START) && pos != 0) return false;
    if ((t.type & TOK_FIRST_NONBLANK) && !onlyBlanksBefore(pos)) return false;
    if ((t.type & TOK_WORD) && (isWord(pos - 1) || isWord(m.end))) return false;
    return true;
  }

  // The first accepted token wins, and byFirst is ordered longest literal first, so "<<=" is tried
  // before "<<". m belongs to the returned token and means nothing after -1.
  int find(const HilightTable& T, int pos, bool inEol, PatternMatch& m) const {
    const bool fold = T.foldCase();
    unsigned char c = static_cast<unsigned char>(s[pos]);
    if (fold) c = cx.chars.toLower(c);
    for (uint16_t i : T.byFirst[c]) {
      const HilightToken& t = T.tokens[i];
      if (!literalAt(t.pattern.literal, pos, fold)) continue;
      m = matchPattern(t.pattern, s, pos, fold, cx.chars, cx.wordMask);
      if (accept(t, m, pos, inEol)) return i;
    }
    for (uint16_t i : T.classStart) {
      const HilightToken& t = T.tokens[i];
      m = matchPattern(t.pattern, s, pos, fold, cx.chars, cx.wordMask);
      if (accept(t, m, pos, inEol)) return i;
    }
    return -1;
  }

  // Colours a bracket's text from pos; returns the offset after its close
  // token, or -1 when the line ends first.
  int closeBracket(const HilightTable& T, const HilightToken& t, int pos) {
    for (int i = pos; i < n; ++i) {
      // The ignore character hides the one after it: with a backslash as ignore, the quote in \"
      // cannot close the string.
      if (t.ignore >= 0 && static_cast<unsigned char>(s[i]) == t.ignore) {
        ++i;
        continue;
      }
      if (t.close.elems.empty()) continue;
      PatternMatch m = matchPattern(t.close, s, i, T.foldCase(), cx.chars, cx.wordMask);
      // An empty match does not close the bracket.
      if (m.end > i) {
        emit(pos, i, t.scheme);
        if ((t.type & TOK_REPLACE) && !t.closeReplace.empty())
          emit(i, m.end, t.scheme, &t.closeReplace);
        else
          emit(i, m.end, t.scheme);
        return m.end;
      }
    }
    emit(pos, n, t.scheme);
    return -1;
  }

  bool endsWithCont(const HilightToken& t) const {
    int e = n;
    while (e > 0 && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return !t.cont.empty() && e >= static_cast<int>(t.cont.size()) &&
           s.substr(e - t.cont.size(), t.cont.size()) == t.cont;
  }

  const HilightToken* openToken(const HlState& st) const {
    const HilightTable* T = table(st.openTable);
    // The saved index may come from a time when the table held more tokens; null makes run drop
    // the open state.
    if (!T || st.openToken >= T->tokens.size()) return nullptr;
    return &T->tokens[st.openToken];
  }

  HlState run(HlState st) {
    int pos = 0;
    if (st.open == HL_OPEN_CONTINUE) {
      const HilightToken* t = openToken(st);
      if (t) {
        emit(0, n, t->scheme);
        if (!endsWithCont(*t)) st.open = HL_OPEN_NONE;
        return st;
      }
      st.open = HL_OPEN_NONE;
    }
    if (st.open == HL_OPEN_BRACKET) {
      const HilightToken* t = openToken(st);
      if (t) {
        pos = closeBracket(*table(st.openTable), *t, 0);
        // Still open at the line's end, so the state passes on unchanged to the next line.
        if (pos < 0) return st;
      }
      st.open = HL_OPEN_NONE;
    }
    const HilightTable* T = table(st.table);
    if (!T) {
      emit(pos, n, 0);
      return HlState{};
    }
    bool inEol = false;
    uint16_t eolScheme = 0;
    while (pos < n) {
      uint16_t cur = inEol ? eolScheme : T->scheme;
      bool colDone = false;
      for (uint16_t ci : T->columns) {
        const HilightToken& c = T->tokens[ci];
        if (c.from == pos) {
          // The range includes its last column: from 2 to 5 covers offsets 2 to 5, so e is 6, cut
          // to the line length.
          int e = std::min<int>(c.to + 1, n);
          emit(pos, e, c.scheme);
          pos = e;
          colDone = true;
          break;
        }
        // Columns are sorted by start, so no later one can begin here.
        if (c.from > pos) break;
      }
      if (colDone) continue;
      PatternMatch m;
      int ti = find(*T, pos, inEol, m);
      if (ti < 0) {
        emit(pos, pos + 1, cur);
        ++pos;
        continue;
      }
      const HilightToken& t = T->tokens[ti];
      // A branch below replaces T and st.table, but the bracket or continuation must still be
      // looked up in the table that owns t.
      const HilightTable* tokTable = T;
      const uint8_t tokTableNo = st.table;
      emit(pos, m.colorBegin, cur);
      if ((t.type & TOK_REPLACE) && !(t.type & TOK_COLUMNS))
        emit(m.colorBegin, m.colorEnd, t.scheme, &t.replace, &t);
      else
        emit(m.colorBegin, m.colorEnd, t.scheme, nullptr, &t);
      // Scanning resumes after the coloured part, not the whole match: a match of [4,9) coloured
      // [4,6) resumes at 6. An empty coloured part still advances by one, or the loop would not
      // end.
      int next = m.colorEnd > pos ? m.colorEnd : pos + 1;
      if (m.colorEnd <= pos) emit(pos, pos + 1, cur);
      if (t.type & TOK_BRANCH) {
        if (t.type & TOK_BRANCH_LINE) {
          // Zero means no table is waiting to be restored, so table 0 is kept as 0xff. Only the
          // first line branch is remembered.
          if (!st.lineTable) st.lineTable = static_cast<uint8_t>(st.table ? st.table : 0xff);
        }
        st.table = t.hilno;
        T = table(st.table);
        if (!T) {
          emit(next, n, 0);
          break;
        }
      }
      if (t.type & TOK_BRACKET) {
        int e = closeBracket(*tokTable, t, std::max(m.end, next));
        if (e < 0) {
          st.open = HL_OPEN_BRACKET;
          st.openTable = tokTableNo;
          st.openToken = static_cast<uint16_t>(ti);
          pos = n;
          break;
        }
        pos = e;
        continue;
      }
      // This changes only the state for the next line; the rest of this one is still scanned.
      if ((t.type & TOK_CONTINUE) && endsWithCont(t)) {
        st.open = HL_OPEN_CONTINUE;
        st.openTable = tokTableNo;
        st.openToken = static_cast<uint16_t>(ti);
      }
      if (t.type & TOK_TO_EOL) {
        if (!(t.type & TOK_IN_EOL)) {
          emit(next, n, t.scheme);
          break;
        }
        // From here only tokens with TOK_IN_EOL are accepted, and the gaps between them take this
        // token's scheme.
        inEol = true;
        eolScheme = t.scheme;
      }
      pos = next;
    }
    if (st.lineTable) {
      st.table = st.lineTable == 0xff ? 0 : st.lineTable;
      st.lineTable = 0;
    }
    return st;
  }
};

}  // namespace

HlState scanLine(const HlContext& cx, std::string_view line, HlState start, std::vector<HlRun>* runs) {
  Scanner sc{cx, line, runs, static_cast<int>(line.size())};
  return sc.run(start);
}

HlState scanTokens(const HlContext& cx, std::string_view line, HlState start, std::vector<HlRun>& runs) {
  Scanner sc{cx, line, &runs, static_cast<int>(line.size()), true};
  return sc.run(start);
}

}  // namespace jo
