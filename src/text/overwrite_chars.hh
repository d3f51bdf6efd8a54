// Replacing characters in place: case changes, over mode, transposed
// characters, a character written through a variable.
#pragma once

#include <cstdint>
#include <string_view>

namespace jo {

struct Editor;
struct Window;
struct Buffer;
struct Line;

// Writes bytes over the characters of w's dot line from offset on; the
// line's length and every position stay. Each byte gets its own undo
// record, so one undo puts the whole command's characters back. 1, or 0
// when the bytes would run past the line's end.
int overwriteChars(Editor& ed, Window& w, int offset, std::string_view bytes, uint32_t updateFlags);
// The same on line lp (number no) of bp without an undo record or a change
// of the buffer's changed state: what the editor writes itself (time stamps).
int stampChars(Editor& ed, Buffer& bp, Line* lp, int32_t no, int offset, std::string_view bytes);

}  // namespace jo
