// The terminal window's title: the current buffer and whether it changed.
#pragma once

#include <string>

namespace jo {

struct Editor;

// The title for the current buffer ("name - jo", "name [changed] - jo").
std::string windowTitle(Editor& ed);
// Sets the title when it differs from the one last set; with $term-title
// off puts back the terminal's own.
void syncWindowTitle(Editor& ed);

}  // namespace jo
