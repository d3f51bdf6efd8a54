// Line breaks that keep a line's indentation.
#pragma once

namespace jo {

struct Editor;

// Breaks the line at the dot and starts the new line with the spaces and
// tabs that begin the old one before the dot; 1, or 0 when the break fails.
int keepIndentNewline(Editor& ed);

}  // namespace jo
