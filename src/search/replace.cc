// replace-string and query-replace-string.
#include <string>

#include "core/argument_source.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "core/key_source.hh"
#include "core/loop.hh"
#include "core/message_writer.hh"
#include "core/prefix_keys.hh"
#include "core/screen_service.hh"
#include "core/text_encoding.hh"
#include "platform/platform.hh"
#include "search/buffer_search.hh"
#include "search/code_point_case.hh"
#include "search/regex_wide.hh"
#include "search/replacement.hh"
#include "search/search_prompt.hh"
#include "search/search_state.hh"
#include "text/line_edit.hh"

namespace jo {

std::string printableText(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    if (c < 0x20) {
      out += '^';
      out += static_cast<char>(c + '@');
    } else if (c == 0x7f) {
      out += "^?";
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

namespace {

// A group's text in upper case (up), lower case, or with only its first
// character upper case (capital); in UTF-8 text letters beyond ASCII too.
std::string changeCase(const CharTables& tb, const std::string& text, bool up, bool capital, bool utf8) {
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const int n = static_cast<int>(text.size());
  for (int k = 0; k < n;) {
    bool toUpper = up || (capital && k == 0);
    int len = utf8 && p[k] >= 0x80 ? utf8SequenceLength(p + k, n - k < 4 ? n - k : 4) : 0;
    if (len < 2) {
      out += static_cast<char>(toUpper ? tb.toUpper(p[k]) : tb.toLower(p[k]));
      ++k;
      continue;
    }
    char32_t cp = utf8CodePoint(p + k, len);
    LetterCase lc = codePointCase(cp);
    if (lc == (toUpper ? LetterCase::Lower : LetterCase::Upper)) cp = codePointCasePartner(cp);
    appendUtf8(out, cp);
    k += len;
  }
  return out;
}

}  // namespace

std::string expandReplacement(const CharTables& tb, std::string_view repl, const MatchRecord& m, bool magic,
                              bool caseEscapes, bool utf8) {
  if (!magic) return std::string(repl);
  auto group = [&](char c, std::string& out) {
    int g = c == '&' ? 0 : c - '0';
    if (g < 0 || g > m.groupCount || g >= static_cast<int>(m.groups.size())) return false;
    auto [s, e] = m.groups[g];
    if (s >= 0)
      out.assign(m.text, s, e - s);
    else
      out.clear();
    return true;
  };
  std::string out, piece;
  for (size_t i = 0; i < repl.size(); ++i) {
    char c = repl[i];
    if (c != '\\' || i + 1 >= repl.size()) {
      out += c;
      continue;
    }
    char e = repl[++i];
    if ((e == '&' || (e >= '0' && e <= '9')) && group(e, piece)) {
      out += piece;
    } else if (caseEscapes && (e == 'u' || e == 'l' || e == 'c') && i + 1 < repl.size() && group(repl[i + 1], piece)) {
      ++i;
      out += changeCase(tb, piece, e == 'u', e == 'c', utf8);
    } else if (e == 'n') {
      out += '\n';
    } else if (e == 'r') {
      out += '\r';
    } else if (e == 't') {
      out += '\t';
    } else {
      out += e;
    }
  }
  return out;
}

namespace {

// Replacements between looks at the keyboard for the abort key.
constexpr int kPollEvery = 101;

// What 'u' puts back.
struct LastReplacement {
  bool valid = false;
  int32_t lineNo = 0;
  int offset = 0;
  size_t insertedLength = 0;  // line ends count one
  std::string replaced;
};

Position positionAt(Buffer& bp, int32_t lineNo, int offset) {
  return {lineAtNumber(bp, lineNo), lineNo, static_cast<uint16_t>(offset)};
}

// The position n characters (line ends count one) after p.
Position advance(Buffer& bp, Position p, size_t n) {
  while (n > 0 && p.line != bp.head) {
    int room = p.line->length - p.offset;
    if (static_cast<size_t>(room) >= n) {
      p.offset = static_cast<uint16_t>(p.offset + n);
      return p;
    }
    n -= room + 1;
    p = {p.line->next, p.lineNo + 1, 0};
  }
  return p;
}

// The characters from a to b, line ends counting one.
size_t spanLength(const Buffer& bp, Position a, const Position& b) {
  size_t n = 0;
  while (a.line != b.line && a.line != bp.head) {
    n += a.line->length - a.offset + 1;
    a = {a.line->next, a.lineNo + 1, 0};
  }
  return n + (b.offset - a.offset);
}

// Replaces the match with text, leaving the dot after it; records it as one
// undoable replacement.
int replaceMatch(Editor& ed, const MatchSpan& m, std::string_view text) {
  if (mustBeEditable(ed) <= 0) return -1;
  Buffer* bp = ed.curBuffer();
  for (Line* lp = m.start.line; lp != bp->head; lp = lp->next) {
    // A marker line is protected too; the narrow is what the user must know.
    if (lp->flags & LINE_NARROW_MARKER) return mlWrite(ed, ML_ERROR, "[Narrow in matched string!]");
    if (lp->flags & LINE_PROTECTED) return mlWrite(ed, ML_ERROR, "[Protected line in matched string!]");
    if (lp == m.end.line) break;
  }
  Window* wp = ed.curWindow();
  wp->setDot(m.start.line, m.start.lineNo, m.start.offset);
  std::string replaced;
  int len = static_cast<int>(spanLength(*bp, m.start, m.end));
  if (m.end.line == bp->head && len > 0) {
    // The last line's end stays; it stands for a final line end of the text.
    --len;
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  }
  if (deleteChars(ed, len, &replaced) != 0) return mlWrite(ed, ML_ERROR, "[ERROR while deleting]");
  bool failed = false;
  insertReplacement(ed, text, replaced, &failed);
  return failed ? 0 : 1;
}

int replaceCommon(Editor& ed, int f, int n, bool query) {
  int maxRepl = f && n > 0 ? n : -1;
  int lineLimit = f && n < 0 ? -n : 0;
  int r = enterSearchString(ed, query ? "Query replace" : "Replace");
  if (r <= 0) return r;
  SearchState& s = ed.search;
  std::string prompt = "Replace [" + printableText(s.pattern) + "] with";
  std::string repl;
  r = fetchArgument(ed, prompt, kSearchPromptFlags, repl, 1024);
  if (r < 0) {
    s.historyDefault = 0;
    return r;
  }
  s.historyDefault = 1;
  auto question = [&]() {
    std::string q = "Replace [" + printableText(s.pattern) + "] with [" + printableText(repl);
    std::string full = q + "] (?/y/n/a/e/l/u) ? ";
    int width = ed.curFrame ? ed.curFrame->width : 80;
    return static_cast<int>(full.size()) + 30 > width ? q + "] ? " : full;
  };
  Window* wp = ed.curWindow();
  Buffer* bp = wp->buffer;
  int32_t lastLineNo = wp->dotLineNo + lineLimit - 1;
  bool ask = query, last = false;
  // A pattern ending in a line end would match the last line's end for ever.
  std::string_view pat = s.pattern;
  bool patternEndsWithNewline = (!pat.empty() && pat.back() == '\n') || (s.magic && pat.ends_with("\\n"));
  int count = 0;
  bool prevStartWasLast = false;
  LastReplacement undo;
  SearchSpec spec{s.pattern, s.magic ? &s.regex : nullptr, s.ignoreCase, false};
  for (int turns = 1;; ++turns) {
    if ((maxRepl >= 0 && count >= maxRepl) || last) break;
    if (turns % kPollEvery == 0 && pollAbort(ed)) return abortCommand(ed, 1, 1);
    if (patternEndsWithNewline && prevStartWasLast) break;
    int limit = 0;
    if (lineLimit) {
      limit = lastLineNo - wp->dotLineNo + 1;
      if (limit <= 0) break;
    }
    if (s.magic && ensureSearchCompiled(ed, false)) return 0;
    MatchSpan m;
    r = findMatch(ed, spec, wp->dot(), limit, m);
    if (r < 0) return -1;
    if (r == 0) break;
    prevStartWasLast = m.start.lineNo == bp->lineCount - 1;
    // Nothing lies beyond a match that reaches the end of the buffer: the
    // final line end stays where it was, so it would be found again.
    bool reachesEnd = m.end.line == bp->head;
    std::string text = expandReplacement(s.tables, repl, s.match, s.magic, true, bp->encoding == TextEncoding::Utf8);
    if (ask) {
      wp->setDot(m.start.line, m.start.lineNo, m.start.offset);
      showMatch(ed, m, true);
      MatchRecord saved = s.match;
      int key = 0;
      bool rang = false;  // rung once the question is back, so quiet mode's tag stays on it
      for (;;) {
        mlWriteText(ed, 0, question());
        if (rang) bell(ed, 1);
        rang = false;
        updateScreen(ed, true);
        KeyCode k = get_key_recorded(ed);
        if (k == ed.prefixes.abort) {
          mlErase(ed, 0);
          return abortCommand(ed, 1, 1);
        }
        key = k.isPlainChar() ? k.low() : 0;
        if (key >= 'A' && key <= 'Z') key += 32;
        if (key == '?') {
          mlWriteText(ed, 0, "(Y)es, (N)o, Yes to (a)ll, (E)dit replace, (L)ast, (U)ndo, (C-g)Abort ? ");
          updateScreen(ed, true);
          awaitKey(ed);
          continue;
        }
        if (key == 'u' && !undo.valid) {
          rang = true;
          continue;
        }
        if (key == 'y' || key == ' ' || key == 'n' || key == 'a' || key == '!' || key == 'e' || key == 'l' ||
            key == 'u')
          break;
        rang = true;
      }
      mlErase(ed, 0);
      s.match = saved;
      if (key == 'n') {
        if (reachesEnd) break;
        Position next = advance(*bp, m.start, 1);
        wp->setDot(next.line, next.lineNo, next.offset);
        continue;
      }
      if (key == 'e') {
        std::string again;
        r = fetchArgument(ed, prompt, kSearchPromptFlags, again, 1024);
        if (r < 0) return r;
        repl = again;
        continue;
      }
      if (key == 'u') {
        Position us = positionAt(*bp, undo.lineNo, undo.offset);
        Position ue = advance(*bp, us, undo.insertedLength);
        MatchSpan back{us, ue};
        int32_t linesBefore = bp->lineCount;
        if (replaceMatch(ed, back, undo.replaced) <= 0) return 0;
        us = positionAt(*bp, undo.lineNo, undo.offset);  // the old lines are gone
        wp->setDot(us.line, us.lineNo, us.offset);
        lastLineNo += bp->lineCount - linesBefore;
        undo.valid = false;
        --count;
        continue;
      }
      if (key == 'a' || key == '!') ask = false;
      if (key == 'l') last = true;
    }
    int32_t linesBefore = bp->lineCount;
    undo.valid = true;
    undo.lineNo = m.start.lineNo;
    undo.offset = m.start.offset;
    undo.insertedLength = text.size();
    undo.replaced = s.match.text;
    wp->setDot(m.end.line, m.end.lineNo, m.end.offset);
    r = replaceMatch(ed, m, text);
    if (r <= 0) return r;
    lastLineNo += bp->lineCount - linesBefore;
    ++count;
    if (reachesEnd) break;
    if (m.start.line == m.end.line && m.start.offset == m.end.offset) {
      // An empty match: step on so it is not found again.
      Position p = wp->dot();
      if (p.line == bp->head) break;
      Position next = advance(*bp, p, 1);
      wp->setDot(next.line, next.lineNo, next.offset);
    }
  }
  if (maxRepl > 0 && count < maxRepl) return mlWrite(ed, ML_ERROR, "%d substitutions", count);
  mlWrite(ed, 0, "%d substitutions", count);
  return 1;
}

}  // namespace

namespace {

// The replacements moved the dot without telling the window: the next
// update must reframe on it (and the mode line show its line).
int replaceAndFollow(Editor& ed, int f, int n, bool query) {
  Window* wp = ed.curWindow();
  int r = replaceCommon(ed, f, n, query);
  if (wp == ed.curWindow()) wp->updateFlags |= UPD_MOVE | UPD_MODE;
  return r;
}

}  // namespace

int cmd::replaceString(Editor& ed, int f, int n) { return replaceAndFollow(ed, f, n, false); }
int cmd::queryReplaceString(Editor& ed, int f, int n) { return replaceAndFollow(ed, f, n, true); }

}  // namespace jo
