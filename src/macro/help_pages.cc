// Help pages: finding a page in the help text by name and section.
#include "macro/help_pages.hh"

namespace jo {

// Splits a request into name and section, then scans the help lines in order for the first header
// that fits both. A suffix counts as a section only with one or two characters inside the
// brackets: "foo(5)" gives "foo" and "5", while "foo()" and "foo(abc)" stay whole as names.
HelpRequest parseHelpRequest(std::string_view request) {
  HelpRequest r;
  size_t open = request.rfind('(');
  if (open != std::string_view::npos && request.size() >= open + 3 && request.back() == ')' &&
      request.size() - open - 2 <= 2) {
    r.section = std::string(request.substr(open + 1, request.size() - open - 2));
    request = request.substr(0, open);
  }
  r.name = std::string(request);
  return r;
}

bool isHelpHeader(std::string_view line) { return line.size() >= 5 && line[0] == '!'; }

namespace {

bool qualifies(std::string_view header, const HelpRequest& req) {
  char l = header[1], s1 = header[2], s2 = header[3];
  std::string_view name = header.substr(4);
  if (!req.section.empty()) {
    if (req.section[0] != s1) return false;
    // A one-character section needs a blank second column, so "5" matches "5 " but not "5a".
    if (req.section.size() == 1 ? s2 != ' ' : req.section[1] != s2) return false;
  }
  if (l == ' ') return name == req.name;
  if (l < '1' || l > '9') return false;
  size_t n = static_cast<size_t>(l - '0');
  // With L as '3', header name "foobar" fits the request "fooxyz", since only "foo" is compared;
  // "fo" is too short to fit.
  return req.name.size() >= n && name.size() >= n && name.substr(0, n) == std::string_view(req.name).substr(0, n);
}

}  // namespace

bool findHelpPage(const std::vector<std::string>& lines, const HelpRequest& req, HelpPage& page) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!isHelpHeader(lines[i])) continue;
    size_t first = i;
    size_t body = i;
    while (body < lines.size() && isHelpHeader(lines[body])) ++body;
    // Adjacent headers share one body: with headers at 10 and 11, either match gives body 12.
    for (size_t h = first; h < body; ++h) {
      if (!qualifies(lines[h], req)) continue;
      page.header = first;
      page.body = body;
      page.name = lines[h].substr(4);
      page.section.clear();
      for (char c : lines[h].substr(2, 2))
        if (c != ' ') page.section += c;
      return true;
    }
    i = body - 1;
  }
  return false;
}

}  // namespace jo
