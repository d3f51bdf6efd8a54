// The buffer searches behind every search and replace command.
#include "search/buffer_search.hh"

#include <cstring>

#include "core/editor.hh"
#include "core/key_source.hh"
#include "core/message_writer.hh"
#include "core/text_encoding.hh"
#include "search/code_point_case.hh"
#include "search/regex_pattern.hh"
#include "search/regex_wide.hh"
#include "search/search_state.hh"

namespace jo {

namespace {

constexpr int kPollEvery = 101;

// Keeps the matched text and its groups, relative to it, for the macro values.
void recordRegexMatch(Editor& ed, const char* text, const RegexPattern& rp) {
  MatchRecord& m = ed.search.match;
  m.valid = true;
  // Positions index text, while the record holds only the match, so each group is shifted by the
  // match's start: a match at 10..15 with a group at 12..14 stores (2, 4). A group that took no
  // part stays (-1, -1).
  int s = rp.positions[0].first, e = rp.positions[0].second;
  m.text.assign(text + s, e - s);
  m.groupCount = rp.groups;
  m.groups.resize(rp.groups + 1);
  for (int g = 0; g <= rp.groups; ++g) {
    auto [gs, ge] = rp.positions[g];
    m.groups[g] = gs < 0 ? std::make_pair(-1, -1) : std::make_pair(gs - s, ge - s);
  }
}

// A place in the buffer, with off in bytes. An off equal to the line's length stands for its line
// end, and the list head stands for the end of the buffer.
struct Cursor {
  Line* lp;
  int32_t no;
  int off;
};

// The length of the multi-byte character at p (n bytes there) with its code
// point; 0 for ASCII and for a byte that stands alone.
int wideChar(const unsigned char* p, int n, char32_t& cp) {
  if (n <= 0 || p[0] < 0x80) return 0;
  // The count is capped at the bytes really there, so a sequence cut off by the end of the line or
  // pattern is not read past its end.
  int len = utf8SequenceLength(p, n < 4 ? n : 4);
  if (len < 2) return 0;
  cp = utf8CodePoint(p, len);
  return len;
}

// The length of the multi-byte character that ends at i, with its code point.
int wideCharBefore(const unsigned char* p, int i, char32_t& cp) {
  if (i <= 0) return 0;
  int start = utf8PreviousStart(p, i);
  if (i - start < 2) return 0;
  cp = utf8CodePoint(p + start, i - start);
  return i - start;
}

bool sameLetter(char32_t a, char32_t b) { return a == b || codePointCasePartner(a) == b; }

class Scanner {
 public:
  // Keeps a reference to spec, which must outlive the scanner, and needs a current buffer. Whole
  // characters are compared only when case is ignored in UTF-8; in other searches comparing bytes
  // one by one is enough.
  Scanner(Editor& ed, const SearchSpec& spec)
      : ed_(ed),
        bp_(*ed.curBuffer()),
        spec_(spec),
        tb_(ed.search.tables),
        wide_(spec.ignoreCase && bp_.encoding == TextEncoding::Utf8) {}

  bool eq(unsigned char a, unsigned char b) const { return a == b || (spec_.ignoreCase && tb_.flip(a) == b); }

  // Cheap enough to call once per line: pollAbort runs only on each 101st call, thanks to the
  // short circuit.
  bool poll() { return ++polls_ % kPollEvery == 0 && pollAbort(ed_); }

  // As matchesAt, comparing whole characters of UTF-8 text.
  bool widelyMatchesAt(Cursor c, Cursor& end) const {
    const auto* p = reinterpret_cast<const unsigned char*>(spec_.text.data());
    const int n = static_cast<int>(spec_.text.size());
    for (int i = 0; i < n;) {
      // The head holds no text to compare, so a pattern that still has bytes left when it is
      // reached cannot match.
      if (c.lp == bp_.head) return false;
      char32_t pc = 0, tc = 0;
      int pl = wideChar(p + i, n - i, pc);
      if (c.off >= c.lp->length) {
        // At the line's end only a line feed in the pattern can match; it uses up one pattern byte
        // and moves to the next line.
        if (pl || !eq('\n', p[i])) return false;
        c = {c.lp->next, c.no + 1, 0};
        ++i;
        continue;
      }
      const auto* t = reinterpret_cast<const unsigned char*>(c.lp->text());
      int tl = wideChar(t + c.off, c.lp->length - c.off, tc);
      if (pl || tl) {
        // A multi-byte character never equals a single byte, so both sides must have one. Each
        // side then advances by its own length.
        if (!pl || !tl || !sameLetter(pc, tc)) return false;
        c.off += tl;
        i += pl;
        continue;
      }
      if (!eq(t[c.off], p[i])) return false;
      ++c.off;
      ++i;
    }
    end = c;
    return true;
  }

  // Mirror of widelyMatchesAt: c is where the match ends, and the pattern is read from its last
  // character. Stepping back over a line start consumes a line feed. start is written only on
  // success.
  bool widelyMatchesBefore(Cursor c, Cursor& start) const {
    const auto* p = reinterpret_cast<const unsigned char*>(spec_.text.data());
    for (int i = static_cast<int>(spec_.text.size()); i > 0;) {
      char32_t pc = 0, tc = 0;
      int pl = wideCharBefore(p, i, pc);
      if (c.off == 0) {
        if (c.lp->prev == bp_.head || pl || !eq('\n', p[i - 1])) return false;
        c = {c.lp->prev, c.no - 1, c.lp->prev->length};
        --i;
        continue;
      }
      const auto* t = reinterpret_cast<const unsigned char*>(c.lp->text());
      int tl = wideCharBefore(t, c.off, tc);
      if (pl || tl) {
        if (!pl || !tl || !sameLetter(pc, tc)) return false;
        c.off -= tl;
        i -= pl;
        continue;
      }
      if (!eq(t[c.off - 1], p[i - 1])) return false;
      --c.off;
      --i;
    }
    start = c;
    return true;
  }

  // The exact string at c, crossing line ends; end gets where it stops.
  bool matchesAt(Cursor c, Cursor& end) const {
    if (wide_) return widelyMatchesAt(c, end);
    const std::string_view p = spec_.text;
    for (size_t i = 0; i < p.size(); ++i) {
      if (c.lp == bp_.head) return false;
      // Line ends are not stored in the text, so one is supplied at off == length. With lines "xa"
      // and "by", the pattern "a\nb" tried at offset 1 takes 'a', then the line end, then 'b', and
      // ends at offset 1 of the second line.
      unsigned char ch = c.off < c.lp->length ? c.lp->uat(c.off) : '\n';
      if (!eq(ch, static_cast<unsigned char>(p[i]))) return false;
      if (c.off < c.lp->length) {
        ++c.off;
      } else {
        c = {c.lp->next, c.no + 1, 0};
      }
    }
    end = c;
    return true;
  }

  // The exact string ending at c, scanning backward; start gets its start.
  bool matchesBefore(Cursor c, Cursor& start) const {
    if (wide_) return widelyMatchesBefore(c, start);
    const std::string_view p = spec_.text;
    for (size_t i = p.size(); i-- > 0;) {
      unsigned char ch;
      if (c.off > 0) {
        ch = c.lp->uat(c.off - 1);
        --c.off;
      } else {
        // There is no line end before the first line, so a pattern that needs one more character
        // fails here.
        if (c.lp->prev == bp_.head) return false;
        ch = '\n';
        c = {c.lp->prev, c.no - 1, c.lp->prev->length};
      }
      if (!eq(ch, static_cast<unsigned char>(p[i]))) return false;
    }
    start = c;
    return true;
  }

  // Looks for the first pattern byte with memchr and calls matchesAt only where it occurs. Matches
  // may begin at c itself. A match that begins with a line end is tried after the rest of its
  // line.
  int exactForward(Cursor c, int limit, MatchSpan& out) {
    const std::string_view p = spec_.text;
    if (p.empty() || c.lp == bp_.head) return 0;
    unsigned char a = static_cast<unsigned char>(p[0]);
    unsigned char b = spec_.ignoreCase ? tb_.flip(a) : a;
    char32_t first = 0;
    if (wide_ && wideChar(reinterpret_cast<const unsigned char*>(p.data()), static_cast<int>(p.size()), first)) {
      // The other case of a letter may begin with another byte.
      std::string other;
      appendUtf8(other, codePointCasePartner(first));
      b = static_cast<unsigned char>(other[0]);
    }
    Cursor end;
    for (;;) {
      const char* t = c.lp->text();
      int len = c.lp->length;
      if (a != '\n') {
        for (int off = c.off; off < len;) {
          const void* fa = std::memchr(t + off, a, len - off);
          int at = fa ? static_cast<int>(static_cast<const char*>(fa) - t) : len;
          if (b != a) {
            // The second scan stops where the first one hit, so at becomes the nearer of the two.
            // In "xxAba", looking for 'a' finds 4, then looking for 'A' in the first four bytes
            // finds 2.
            const void* fb = std::memchr(t + off, b, (at < len ? at : len) - off);
            if (fb) at = static_cast<int>(static_cast<const char*>(fb) - t);
          }
          if (at >= len) break;
          Cursor here{c.lp, c.no, at};
          if (matchesAt(here, end)) return found(here, end, out);
          off = at + 1;
        }
      }
      Cursor eol{c.lp, c.no, len};
      if (eq('\n', a) && c.off <= len && matchesAt(eol, end)) return found(eol, end, out);
      if (poll()) return -1;
      c = {c.lp->next, c.no + 1, 0};
      if (c.lp == bp_.head) return 0;
      // The limit counts lines including the starting one: 1 searches only that line, 2 also the
      // next. A limit of 0 never enters the test.
      if (limit > 0 && --limit <= 0) return 0;
    }
  }

  // Tries each end position from c backward, one byte at a time, so a match ending exactly at c is
  // found but one reaching past it is not. A line start moves on to the end of the line before.
  int exactBackward(Cursor c, int limit, MatchSpan& out) {
    if (spec_.text.empty()) return 0;
    Cursor start;
    for (;;) {
      if (matchesBefore(c, start)) return found(start, c, out);
      if (c.off > 0) {
        --c.off;
        continue;
      }
      if (c.lp->prev == bp_.head) return 0;
      if (poll()) return -1;
      if (limit > 0 && --limit <= 0) return 0;
      c = {c.lp->prev, c.no - 1, c.lp->prev->length};
    }
  }

  int regexForward(Cursor c, int limit, MatchSpan& out) {
    RegexPattern& rp = *spec_.regex;
    // A pattern that can contain line ends needs several lines in one piece of memory, which the
    // joined variants prepare.
    if (rp.newlines > 0) return joinedForward(c, limit, out);
    RegexEnv env = searchEnv(ed_);
    for (;;) {
      if (c.lp == bp_.head) {
        // Only a pattern that can match at the buffer's end without a
        // character looks at the empty head line.
        if (!(rp.flags & RXF_BUF_END) || !(rp.flags & RXF_NO_FILTER)) return 0;
        // In an empty buffer the head is both the beginning and the end, so both flags are set.
        int fl = RXM_BUF_END | (bp_.lineCount == 0 ? RXM_BUF_START : 0);
        int r = matchPattern(rp, "", 0, 0, 0, fl, env);
        if (r <= 0) return r;
        return foundRegex(c.lp, c.no, "", out);
      }
      // The last line is not flagged as the buffer's end, because that place is the head position
      // handled above.
      int fl = c.lp == bp_.firstLine() ? RXM_BUF_START : 0;
      int r = matchPattern(rp, c.lp->text(), c.lp->length, c.off, c.lp->length, fl, env);
      if (r < 0) return -1;
      if (r > 0) return foundRegex(c.lp, c.no, c.lp->text(), out);
      if (poll()) return -1;
      c = {c.lp->next, c.no + 1, 0};
      // Arriving at the head costs nothing from the limit, so a pattern for the buffer's end still
      // gets its try after the last allowed line.
      if (c.lp != bp_.head && limit > 0 && --limit <= 0) return 0;
    }
  }

  int regexBackward(Cursor c, int limit, MatchSpan& out) {
    RegexPattern& rp = *spec_.regex;
    if (rp.newlines > 0) return joinedBackward(c, limit, out);
    RegexEnv env = searchEnv(ed_);
    // The range stops one byte before the dot, so offset 5 gives 4. Offset 0 gives -1, which skips
    // this line and goes to the previous one, whose full length is then allowed. Unlike
    // exactBackward, this bounds where the search looks, not where a match ends.
    int to = c.off - 1;
    for (;;) {
      if (c.lp != bp_.head && to >= 0) {
        int fl = (c.lp == bp_.firstLine() ? RXM_BUF_START : 0) | RXM_BACKWARD;
        int r = matchPattern(rp, c.lp->text(), c.lp->length, 0, to, fl, env);
        if (r < 0) return -1;
        if (r > 0) return foundRegex(c.lp, c.no, c.lp->text(), out);
      }
      if (c.lp->prev == bp_.head) return 0;
      if (poll()) return -1;
      if (c.lp != bp_.head && limit > 0 && --limit <= 0) return 0;
      c = {c.lp->prev, c.no - 1, 0};
      to = c.lp->length;
    }
  }

 private:
  // Joins the window's lines, each with its line end; starts_ gets where each begins.
  int join(Line* first, int count) {
    // The shared buffer is reused for each window, so its text lasts only until the next join.
    // Lines "ab" and "cde" give "ab\ncde\n", starts 0 and 3, and a length of 7.
    std::vector<char>& buf = ed_.search.joined;
    buf.clear();
    lines_.clear();
    starts_.clear();
    Line* lp = first;
    for (int i = 0; i < count && lp != bp_.head; ++i, lp = lp->next) {
      lines_.push_back(lp);
      starts_.push_back(static_cast<int>(buf.size()));
      buf.insert(buf.end(), lp->text(), lp->text() + lp->length);
      buf.push_back('\n');
    }
    // Set when the window took in the last line, which lets the callers pass RXM_BUF_END.
    windowEndsBuffer_ = lp == bp_.head;
    return static_cast<int>(buf.size());
  }

  Cursor toCursor(int firstNo, int p) const {
    // Turns an offset in the joined text back into a line and column. With starts 0 and 3 for "ab"
    // and "cde", 2 is the end of the first line, 3 the start of the second, and 7, past the last
    // line feed, falls through to the start of the line after the window.
    for (size_t i = lines_.size(); i-- > 0;)
      if (p >= starts_[i] && (p - starts_[i] <= lines_[i]->length))
        return {lines_[i], firstNo + static_cast<int>(i), p - starts_[i]};
    Line* after = lines_.back()->next;
    return {after, firstNo + static_cast<int>(lines_.size()), 0};
  }

  int joinedHit(int firstNo, MatchSpan& out) {
    RegexPattern& rp = *spec_.regex;
    Cursor s = toCursor(firstNo, rp.positions[0].first);
    Cursor e = toCursor(firstNo, rp.positions[0].second);
    out = {{s.lp, s.no, static_cast<uint16_t>(s.off)}, {e.lp, e.no, static_cast<uint16_t>(e.off)}};
    // Must run before another join, since the positions index the joined text.
    recordRegexMatch(ed_, ed_.search.joined.data(), rp);
    return 1;
  }

  int joinedForward(Cursor c, int limit, MatchSpan& out) {
    RegexPattern& rp = *spec_.regex;
    RegexEnv env = searchEnv(ed_);
    for (;;) {
      if (c.lp == bp_.head) return 0;
      // A pattern with n line ends can touch n + 1 lines. The window moves one line at a time and
      // the range ends at the first line's length, so each line gets its turn as the first.
      int len = join(c.lp, rp.newlines + 1);
      int fl = (c.lp == bp_.firstLine() ? RXM_BUF_START : 0) | (windowEndsBuffer_ ? RXM_BUF_END : 0);
      int r = matchPattern(rp, ed_.search.joined.data(), len, c.off, c.lp->length, fl, env);
      if (r < 0) return -1;
      if (r > 0) return joinedHit(c.no, out);
      if (poll()) return -1;
      c = {c.lp->next, c.no + 1, 0};
      if (c.lp != bp_.head && limit > 0 && --limit <= 0) return 0;
    }
  }

  int joinedBackward(Cursor c, int limit, MatchSpan& out) {
    RegexPattern& rp = *spec_.regex;
    RegexEnv env = searchEnv(ed_);
    int to = c.off - 1;
    // With nothing before the dot on its line, the search begins on the previous one. This step is
    // not counted against the limit.
    if (c.lp == bp_.head || to < 0) {
      if (c.lp->prev == bp_.head) return 0;
      c = {c.lp->prev, c.no - 1, 0};
      to = c.lp->length;
    }
    for (;;) {
      int len = join(c.lp, rp.newlines + 1);
      int fl = (c.lp == bp_.firstLine() ? RXM_BUF_START : 0) | (windowEndsBuffer_ ? RXM_BUF_END : 0) | RXM_BACKWARD;
      int r = matchPattern(rp, ed_.search.joined.data(), len, 0, to, fl, env);
      if (r < 0) return -1;
      if (r > 0) return joinedHit(c.no, out);
      if (c.lp->prev == bp_.head) return 0;
      if (poll()) return -1;
      if (limit > 0 && --limit <= 0) return 0;
      c = {c.lp->prev, c.no - 1, 0};
      to = c.lp->length;
    }
  }

  int found(Cursor s, Cursor e, MatchSpan& out) {
    out = {{s.lp, s.no, static_cast<uint16_t>(s.off)}, {e.lp, e.no, static_cast<uint16_t>(e.off)}};
    // The match text, line ends as line feeds.
    std::string text;
    // Walks from s to e, adding a line feed for each line end crossed; e must not lie before s, or
    // the walk would miss it.
    for (Cursor c = s; c.lp != e.lp || c.off != e.off;) {
      if (c.off < c.lp->length) {
        text += c.lp->at(c.off++);
      } else {
        text += '\n';
        c = {c.lp->next, c.no + 1, 0};
      }
    }
    MatchRecord& m = ed_.search.match;
    m.valid = true;
    m.groupCount = 0;
    // An exact match has only group 0, the whole text. Its size is read before the text is moved
    // away on the next line.
    m.groups = {{0, static_cast<int32_t>(text.size())}};
    m.text = std::move(text);
    return 1;
  }

  int foundRegex(Line* lp, int32_t no, const char* text, MatchSpan& out) {
    RegexPattern& rp = *spec_.regex;
    out = {{lp, no, static_cast<uint16_t>(rp.positions[0].first)},
           {lp, no, static_cast<uint16_t>(rp.positions[0].second)}};
    recordRegexMatch(ed_, text, rp);
    return 1;
  }

  Editor& ed_;
  Buffer& bp_;
  // Held by reference; findMatch's caller owns the spec.
  const SearchSpec& spec_;
  const CharTables& tb_;
  const bool wide_;  // ignoring case in a UTF-8 buffer
  int polls_ = 0;
  // lines_[i] begins at starts_[i] in the joined text; join fills both together and toCursor reads
  // them.
  std::vector<Line*> lines_;
  std::vector<int> starts_;
  bool windowEndsBuffer_ = false;
};

bool pollAbortThunk(void* ctx) { return pollAbort(*static_cast<Editor*>(ctx)); }

}  // namespace

RegexEnv searchEnv(Editor& ed) {
  // The environment points into ed, its tables and its abort poll, so it must not outlive the
  // editor. Without a current buffer the word mask is 7 and the text is not treated as UTF-8.
  RegexEnv env;
  env.tables = &ed.search.tables;
  env.wordMask = ed.curBuffer() ? ed.curBuffer()->charMask : 7;
  env.utf8 = ed.curBuffer() && ed.curBuffer()->encoding == TextEncoding::Utf8;
  env.pollAbort = &pollAbortThunk;
  env.ctx = &ed;
  return env;
}

int findMatch(Editor& ed, const SearchSpec& spec, Position from, int lineLimit, MatchSpan& out) {
  // Cleared first, so that a search that fails or is aborted leaves no older match behind for the
  // macro values. The dot is not touched here; showMatch does that.
  ed.search.match.valid = false;
  Scanner sc(ed, spec);
  Cursor c{from.line, from.lineNo, from.offset};
  if (spec.regex) {
    int r = spec.backward ? sc.regexBackward(c, lineLimit, out) : sc.regexForward(c, lineLimit, out);
    // A pattern that gave up is a failed search, not an abort.
    if (r < 0 && spec.regex->tooComplex) return reportTooComplex(ed);
    return r;
  }
  return spec.backward ? sc.exactBackward(c, lineLimit, out) : sc.exactForward(c, lineLimit, out);
}

int reportTooComplex(Editor& ed) { return mlWrite(ed, ML_ERROR, "[Regular expression too complex]"); }

int setSearchString(Editor& ed, std::string_view text, bool magic, bool ignoreCase, bool quiet) {
  SearchState& s = ed.search;
  s.pattern.assign(text);
  s.hasPattern = true;
  // Where kHasMag is false the string is searched for exactly, whatever the caller asked.
  s.magic = magic && kHasMag;
  s.ignoreCase = ignoreCase;
  // The result is a compile error code: 0 for an exact string or a pattern that compiled, nonzero
  // otherwise.
  if (!s.magic) return 0;
  return ensureSearchCompiled(ed, quiet);
}

int ensureSearchCompiled(Editor& ed, bool quiet) {
  SearchState& s = ed.search;
  int err = compilePattern(s.regex, s.pattern, s.ignoreCase, searchEnv(ed));
  // Silencing the message does not hide the error; the code is still returned.
  if (err && !quiet && s.reportErrors) mlWrite(ed, ML_ERROR, "[Regex Error: %s]", regexErrorText(err));
  return err;
}

void showMatch(Editor& ed, const MatchSpan& m, bool dotAtStart) {
  Window* wp = ed.curWindow();
  const Position& d = dotAtStart ? m.start : m.end;
  wp->setDot(d.line, d.lineNo, d.offset);
  wp->updateFlags |= UPD_MOVE;
  if (ed.exec.showRegion) {
    RegionDisplay& r = ed.exec.region;
    r.state = REGION_SHOWN | REGION_DEFINED | REGION_MOVED;
    r.buffer = wp->buffer;
    // The region always runs with its mark at the match's start and its dot at the end, even when
    // the window's dot was put at the start.
    r.dotLineNo = m.end.lineNo;
    r.dotOffset = m.end.offset;
    r.markLineNo = m.start.lineNo;
    r.markOffset = m.start.offset;
    Buffer* bp = wp->buffer;
    forEachWindow(ed, [&](Window& w) {
      if (w.buffer == bp) w.updateFlags |= UPD_REGION;
    });
  }
}

int runSearch(Editor& ed, int n, bool backward, bool dotAtStart, bool quiet) {
  SearchState& s = ed.search;
  if (s.magic && ensureSearchCompiled(ed, false)) return 0;
  SearchSpec spec{s.pattern, s.magic ? &s.regex : nullptr, s.ignoreCase, backward};
  // A positive n repeats the search without a line limit. Otherwise it runs once with -n as the
  // limit: -5 allows five lines, and 0 means one search with no limit.
  int times = n >= 1 ? n : 1;
  int limit = n >= 1 ? 0 : -n;
  for (int i = 0; i < times; ++i) {
    MatchSpan m;
    // The dot is read anew in each round, so a round starts where showMatch left it.
    int r = findMatch(ed, spec, ed.curWindow()->dot(), limit, m);
    if (r < 0) return -1;
    // A pattern that grew too complex has said so already.
    if (r == 0) return quiet || (spec.regex && spec.regex->tooComplex) ? 0 : mlWrite(ed, ML_ERROR, "[Not Found]");
    showMatch(ed, m, backward || dotAtStart);
  }
  return 1;
}

int searchBuffer(Editor& ed, std::string_view pattern, int lineLimit, int flags, MatchSpan* out) {
  SearchState& s = ed.search;
  bool regex = kHasMag && (flags & SRCH_REGEX);
  bool ignoreCase = !(flags & SRCH_EXACT);
  // Compares the address and size, not the characters: an equal string stored elsewhere counts as
  // another caller's pattern.
  bool shared = pattern.data() == s.pattern.data() && pattern.size() == s.pattern.size();
  RegexPattern* rp = nullptr;
  if (regex) {
    // Other callers' patterns leave the user's search string alone.
    rp = shared ? &s.regex : &s.callerPattern;
    int err = compilePattern(*rp, pattern, ignoreCase, searchEnv(ed));
    if (err) {
      if (!(flags & SRCH_QUIET) && s.reportErrors) mlWrite(ed, ML_ERROR, "[Regex Error: %s]", regexErrorText(err));
      // This relies on the order of the error codes: those up to kRegexOpenGroup are the
      // incomplete patterns.
      return err <= kRegexOpenGroup ? -2 : -1;
    }
  }
  // Reached only after a successful compile, so a bad pattern leaves the shared flags as they
  // were.
  if (shared) {
    s.hasPattern = true;
    s.magic = regex;
    s.ignoreCase = ignoreCase;
  }
  bool backward = flags & SRCH_BACKWARD;
  SearchSpec spec{pattern, rp, ignoreCase, backward};
  MatchSpan m;
  int r = findMatch(ed, spec, ed.curWindow()->dot(), lineLimit, m);
  if (r <= 0) return r;
  showMatch(ed, m, backward || (flags & SRCH_AT_START));
  // An exact backward match is handed out reversed, with start holding its later end. Regular
  // expressions keep text order in both directions, and out is untouched when nothing is found.
  if (out) *out = (!regex && backward) ? MatchSpan{m.end, m.start} : m;
  return 1;
}

}  // namespace jo
