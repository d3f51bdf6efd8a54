// The directory listing a buffer gets when a directory is found or
// inserted: a header, the totals, then one line per entry.
#pragma once

#include <string>
#include <vector>

namespace jo {

struct Editor;

// The lines of the listing of dir (ending in "/"), headed with title.
std::vector<std::string> directoryListing(Editor& ed, const std::string& dir, const std::string& title);

}  // namespace jo
