// String matching and replacing for the macro functions.
#include "search/regex_api.hh"

#include "core/editor.hh"
#include "core/message_writer.hh"
#include "search/buffer_search.hh"
#include "search/replacement.hh"
#include "search/search_state.hh"

namespace jo {

namespace {
constexpr size_t kMaxValue = 1023;
}

int regexMatchString(Editor& ed, std::string_view subject, std::string_view pattern, bool ignoreCase) {
  SearchState& s = ed.search;
  s.match.valid = false;
  RegexEnv env = searchEnv(ed);
  // Both a compile error and a pattern that grew too complex are reported here and return -1.
  if (int err = compilePattern(s.whole, pattern, ignoreCase, env))
    return mlWrite(ed, ML_ERROR, "[Regex Error: %s]", regexErrorText(err)), -1;
  int len = static_cast<int>(subject.size());
  int r = matchPattern(s.whole, subject.data(), len, 0, len, RXM_WHOLE | RXM_BUF_START | RXM_BUF_END, env);
  if (r < 0 && s.whole.tooComplex) return reportTooComplex(ed), -1;
  if (r <= 0) return 0;
  MatchRecord& m = s.match;
  m.valid = true;
  // The record keeps the whole subject, so the positions can be copied without shifting them.
  m.text.assign(subject);
  m.groupCount = s.whole.groups;
  m.groups = s.whole.positions;
  return 1;
}

int regexReplaceString(Editor& ed, std::string_view subject, std::string_view pattern, std::string_view replacement,
                       bool ignoreCase, std::string& out) {
  SearchState& s = ed.search;
  RegexEnv env = searchEnv(ed);
  if (int err = compilePattern(s.scratch, pattern, ignoreCase, env))
    return mlWrite(ed, ML_ERROR, "[Regex Error: %s]", regexErrorText(err)), -1;
  out.clear();
  const int len = static_cast<int>(subject.size());
  // A local record feeds expandReplacement, so the match values of the last search survive a
  // replacement.
  MatchRecord m;
  auto add = [&](std::string_view piece) {
    // Each piece is cut to the room left, so out never exceeds kMaxValue and this subtraction
    // cannot wrap.
    size_t room = kMaxValue - out.size();
    out.append(piece.substr(0, room));
  };
  int pos = 0;
  // The position may equal len, which allows an empty match at the end: "abc" with the pattern x*
  // and a replacement of "-" becomes "-a-b-c-".
  while (pos <= len && out.size() < kMaxValue) {
    int r = matchPattern(s.scratch, subject.data(), len, pos, len, RXM_BUF_START | RXM_BUF_END, env);
    if (r < 0 && s.scratch.tooComplex) return reportTooComplex(ed), -1;
    // Without a further match the rest of the subject is copied unchanged.
    if (r <= 0) {
      add(subject.substr(pos));
      break;
    }
    auto [ms, me] = s.scratch.positions[0];
    add(subject.substr(pos, ms - pos));
    m.text.assign(subject.substr(ms, me - ms));
    m.groupCount = s.scratch.groups;
    m.groups.clear();
    for (auto [gs, ge] : s.scratch.positions)
      m.groups.push_back(gs < 0 ? std::make_pair(-1, -1) : std::make_pair(gs - ms, ge - ms));
    add(expandReplacement(s.tables, replacement, m, true, false));
    if (me > ms) {
      pos = me;
      continue;
    }
    if (ms >= len) break;
    // An empty match: copy one character (an escape pair whole) and go on.
    int step = subject[ms] == 0x1c && ms + 1 < len ? 2 : 1;
    add(subject.substr(ms, step));
    // Always moves at least one byte, or an empty match would be found at the same place forever.
    pos = ms + step;
  }
  return 1;
}

bool matchGroupValue(const Editor& ed, int n, std::string& out) {
  const MatchRecord& m = ed.search.match;
  if (!m.valid) return false;
  if (n == 0) {
    out = m.text;
    return true;
  }
  // n must not be negative; only the upper bounds are tested.
  if (n > m.groupCount || n >= static_cast<int>(m.groups.size())) return false;
  auto [s, e] = m.groups[n];
  // A group that took no part in the match yields an empty string and still counts as success,
  // unlike a group number the pattern does not have.
  if (s < 0)
    out.clear();
  else
    out.assign(m.text, s, std::min<size_t>(e - s, kMaxValue));
  return true;
}

}  // namespace jo
