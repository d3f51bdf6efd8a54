// Where the output of child programs enters buffers: the one place that
// appends to or empties a buffer from outside the editing commands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace jo {

struct Editor;
struct Buffer;

// Drops every line of bp (and its undo list); names, modes and variables stay.
void emptyBufferLines(Editor& ed, Buffer& bp);
// Appends whole lines ("a\nb" and "a\nb\n" are two lines, "" is one empty
// line) at the end of bp.
void appendBufferLines(Editor& ed, Buffer& bp, std::string_view text);
// Appends a file's lines at the end of bp; 1, or -1 after the reader's message.
int appendFileLines(Editor& ed, Buffer& bp, const std::string& path, int32_t* count = nullptr);
// Replaces the text of bp's last line (the line a running child writes to).
void setLastLine(Editor& ed, Buffer& bp, std::string_view text);

}  // namespace jo
