// The line editing primitives: the only way text changes.
#pragma once

#include <cstdint>
#include <string_view>

namespace jo {

struct Editor;
struct Line;

// 1, or -1 after "[Command illegal in VIEW mode]"; sets edit mode.
int mustBeEditable(Editor& ed);
// Marks the dot line changed and the windows showing the buffer for redraw.
void lineChanged(Editor& ed, uint32_t updateFlags);
// 1 after inserting n copies of c at the dot, 0 on failure.
int insertChars(Editor& ed, int n, int c);

// Makes lines of text (cut at each "\n", made to size) before lp; returns how
// many. Windows, anchors and lineCount are the caller's business.
int addLinesBefore(Line* lp, std::string_view text);

}  // namespace jo
