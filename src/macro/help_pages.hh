// Help pages: finding a page in the help text by name and section.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace jo {

struct HelpRequest {
  std::string name;
  std::string section;  // "" or one or two section characters
};

// "name" or "name(s)" / "name(st)".
HelpRequest parseHelpRequest(std::string_view request);

struct HelpPage {
  size_t header = 0;    // index of the first header line
  size_t body = 0;      // index of the first line after the header lines
  std::string name;     // the name in the header that matched
  std::string section;  // the page's section characters, blanks removed
};

// True when lines[i] is a page header ("!" then L, S1, S2 and a name).
bool isHelpHeader(std::string_view line);
// Finds the first page whose header qualifies for the request.
bool findHelpPage(const std::vector<std::string>& lines, const HelpRequest& req, HelpPage& page);

}  // namespace jo
