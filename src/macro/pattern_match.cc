// Regular expressions for the macro functions, through std::regex (see the header).
#include "macro/pattern_match.hh"

#include <regex>

namespace jo {
namespace {

// The editor's syntax: \( \) \| \{ \} are operators, the bare characters literal.
std::string translate(std::string_view p) {
  std::string out;
  // Operators and literals trade places for ECMAScript: "\(a\|b\){" becomes "(a|b)\{".
  for (size_t i = 0; i < p.size(); ++i) {
    char c = p[i];
    // A lone backslash at the end fails this test and is copied as it is; std::regex then rejects
    // the pattern.
    if (c == '\\' && i + 1 < p.size()) {
      char n = p[++i];
      switch (n) {
        case '(': case ')': case '|': case '{': case '}': out += n; break;
        case '<': case '>': out += "\\b"; break;
        case '`': out += '^'; break;
        case '\'': out += '$'; break;
        default: out += '\\'; out += n; break;
      }
      continue;
    }
    if (c == '(' || c == ')' || c == '|' || c == '{' || c == '}') out += '\\';
    out += c;
  }
  return out;
}

// Turns the exception std::regex throws for a bad pattern into false, which the callers pass on in
// their results.
bool compile(std::string_view p, bool icase, std::regex& re) {
  auto flags = std::regex::ECMAScript;
  if (icase) flags |= std::regex::icase;
  try {
    re.assign(translate(p), flags);
  } catch (const std::regex_error&) {
    return false;
  }
  return true;
}

}  // namespace

// groups is written on a match alone; after 0 or -1 it keeps what it held. A group that took no
// part gives an empty text with its set flag false.
int matchWhole(std::string_view pattern, std::string_view text, bool ignoreCase, PatternGroups* groups) {
  std::regex re;
  if (!compile(pattern, ignoreCase, re)) return -1;
  std::match_results<std::string_view::const_iterator> m;
  if (!std::regex_match(text.begin(), text.end(), m, re)) return 0;
  if (groups) {
    groups->text.clear();
    groups->set.clear();
    for (size_t g = 0; g < m.size(); ++g) {
      groups->text.push_back(m[g].matched ? m[g].str() : std::string());
      groups->set.push_back(m[g].matched);
    }
  }
  return 1;
}

bool replaceAll(std::string_view pattern, std::string_view text, std::string_view rep, bool ignoreCase, std::string& out) {
  std::regex re;
  if (!compile(pattern, ignoreCase, re)) return false;
  // Cleared after the pattern compiled, so a failure leaves out untouched. Neither text nor rep
  // may be a view into out.
  out.clear();
  size_t pos = 0;
  auto begin = text.begin();
  // pos may equal the size, so that an empty match at the very end, or in an empty text, is still
  // replaced.
  while (pos <= text.size() && out.size() < 1023) {
    std::match_results<std::string_view::const_iterator> m;
    // Past the start, the flag lets \b look at the character before pos instead of taking pos for
    // the beginning of the text.
    bool found = std::regex_search(begin + pos, text.end(), m, re,
                                   pos ? std::regex_constants::match_prev_avail : std::regex_constants::match_default);
    if (!found) {
      out.append(text.substr(pos));
      break;
    }
    size_t at = pos + m.position(0);
    out.append(text.substr(pos, at - pos));
    for (size_t i = 0; i < rep.size(); ++i) {
      char c = rep[i];
      if (c != '\\' || i + 1 >= rep.size()) {
        out += c;
        continue;
      }
      char n = rep[++i];
      if (n == '&' || (n >= '0' && n <= '9')) {
        // "\2\1" for the pattern "\(a\)\(b\)" turns "xaby" into "xbay"; a group that is absent or
        // did not match inserts nothing.
        size_t g = n == '&' ? 0 : static_cast<size_t>(n - '0');
        if (g < m.size() && m[g].matched) out += m[g].str();
      } else if (n == 'n') out += '\n';
      else if (n == 'r') out += '\r';
      else if (n == 't') out += '\t';
      else out += n;
    }
    size_t len = static_cast<size_t>(m.length(0));
    pos = at + len;
    // An empty match must still move on or the loop would not end: one character is copied and
    // skipped. "x*" replaced by "-" turns "ab" into "-a-b-".
    if (len == 0) {
      if (pos >= text.size()) break;
      // The byte 0x1c is copied together with the byte after it, so the next search does not start
      // between the two.
      size_t step = text[pos] == '\x1c' && pos + 1 < text.size() ? 2 : 1;
      out.append(text.substr(pos, step));
      pos += step;
    }
  }
  // The loop tests the length just once a round, so the last replacement or tail can overshoot the
  // limit.
  if (out.size() > 1023) out.resize(1023);
  return true;
}

}  // namespace jo
