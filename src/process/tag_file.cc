// Reading tag files.
#include "process/tag_file.hh"

#include <cctype>

namespace jo {
namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string_view tagFileLine(std::string_view text, size_t at) {
  // at may equal text.size(), which gives an empty line; a larger offset makes substr throw.
  size_t end = text.find('\n', at);
  return text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
}

// The conversions fill name, file and search in that order, and exactly three are needed for true.
// Text left in line after the template ends is ignored. On false, out may already hold some new
// fields.
bool readTagLine(std::string_view tmpl, std::string_view line, TagLine& out, bool* badTemplate) {
  std::string* fields[3] = {&out.name, &out.file, &out.search};
  int next = 0;
  size_t p = 0;
  if (badTemplate) *badTemplate = false;
  auto refuse = [&] {
    if (badTemplate) *badTemplate = true;
    return false;
  };
  for (size_t i = 0; i < tmpl.size(); ++i) {
    char c = tmpl[i];
    if (blank(c)) {
      while (p < line.size() && blank(line[p])) ++p;
      continue;
    }
    if (c != '%' || (i + 1 < tmpl.size() && tmpl[i + 1] == '%')) {
      if (c == '%') ++i;
      if (p >= line.size() || line[p] != c) return false;
      ++p;
      continue;
    }
    size_t width = 0;
    while (++i < tmpl.size() && std::isdigit(static_cast<unsigned char>(tmpl[i]))) width = width * 10 + (tmpl[i] - '0');
    if (i >= tmpl.size() || next >= 3) return refuse();
    // A missing or zero width means 1023; characters beyond the width stay in line for the next
    // template item.
    if (width == 0) width = 1023;
    std::string& dst = *fields[next++];
    dst.clear();
    if (tmpl[i] == 's') {
      while (p < line.size() && blank(line[p])) ++p;
      while (p < line.size() && !blank(line[p]) && dst.size() < width) dst += line[p++];
    } else if (tmpl[i] == '[') {
      // Searching from i + 2 makes a "]" straight after "[" a member of the set, so "%[]x]"
      // matches "]" and "x".
      size_t close = tmpl.find(']', i + 2);
      if (close == std::string_view::npos) return refuse();
      std::string_view set = tmpl.substr(i + 1, close - i - 1);
      bool negate = !set.empty() && set[0] == '^';
      if (negate) set.remove_prefix(1);
      auto inSet = [&](char ch) {
        for (size_t k = 0; k < set.size(); ++k) {
          // A "-" makes a range only with a character on both sides: "a-z" is a range, but in "a-"
          // both characters stand for themselves.
          if (k + 2 < set.size() && set[k + 1] == '-') {
            if (ch >= set[k] && ch <= set[k + 2]) return true;
            k += 2;
          } else if (set[k] == ch) {
            return true;
          }
        }
        return false;
      };
      while (p < line.size() && inSet(line[p]) != negate && dst.size() < width) dst += line[p++];
      i = close;
    } else {
      return refuse();
    }
    // A conversion that takes no characters fails the whole line, so no field is empty on success.
    if (dst.empty()) return false;
  }
  return next == 3;
}

std::string tagSearchRegex(std::string_view s, bool* backward) {
  *backward = false;
  if (!s.empty() && (s[0] == '/' || s[0] == '?')) {
    char delim = s[0];
    *backward = delim == '?';
    s.remove_prefix(1);
    // The last delimiter ends the pattern, so those inside it stay and anything after it is
    // dropped: "/a/b/;x" becomes "a/b".
    size_t last = s.rfind(delim);
    if (last != std::string_view::npos) s = s.substr(0, last);
  }
  std::string out;
  size_t i = 0;
  if (!s.empty() && s[0] == '^') {
    out += '^';
    i = 1;
  }
  for (; i < s.size(); ++i) {
    char c = s[i];
    // A pair that is already escaped is copied whole, so its second character is not quoted twice.
    if (c == '\\' && i + 1 < s.size()) {
      out += c;
      out += s[++i];
    } else if (c == '$' && i + 1 == s.size()) {
      out += '$';
    } else {
      // For example "/^f(a[1])$/" comes out as "^f(a\[1])$".
      if (c == '[' || c == '*' || c == '+' || c == '.' || c == '?' || c == '$') out += '\\';
      out += c;
    }
  }
  return out;
}

size_t findTagLine(std::string_view text, std::string_view tmpl, std::string_view tag, bool first) {
  // The lines that start in [lo, hi) are left to look at; lo is always a line start.
  size_t lo = 0, hi = text.size(), found = std::string_view::npos;
  TagLine t;
  while (lo < hi) {
    size_t at = lo + (hi - lo) / 2;
    if (at > 0 && text[at - 1] != '\n') {
      size_t nl = text.find('\n', at);
      at = nl == std::string_view::npos ? text.size() : nl + 1;
    }
    // No line starts between the midpoint and hi, so the first line is tried instead. With one
    // line from 0 to 10, the midpoint 5 moves on to 10 and falls back to 0; the range still
    // shrinks on each turn.
    if (at >= hi) at = lo;
    std::string_view line = tagFileLine(text, at);
    // A line that does not fit the template is compared whole, so it still steers the search.
    int cmp = readTagLine(tmpl, line, t) ? tag.compare(t.name) : tag.compare(line);
    if (cmp == 0) {
      found = at;
      if (!first) return at;
      // An equal line may have equals before it, so the search goes on to the left with this one
      // remembered.
      hi = at;
    } else if (cmp < 0) {
      hi = at;
    } else {
      // After a last line with no line end, lo passes text.size(), which ends the loop.
      lo = at + line.size() + 1;
    }
  }
  return found;
}

}  // namespace jo
