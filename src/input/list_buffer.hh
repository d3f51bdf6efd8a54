// The list buffers that describe-bindings, list-commands and translate-key
// fill and show in a pop-up window.
#pragma once

#include <string>
#include <string_view>

namespace jo {

struct Editor;
struct Buffer;

// Replaces a list buffer's text: every window on it starts at the first
// line, and it is left unchanged and in view mode.
void setListText(Editor& ed, Buffer& bp, std::string_view text);
// setListText, then shows the buffer in a pop-up window; null when the
// buffer cannot be made.
Buffer* showListBuffer(Editor& ed, std::string_view name, std::string_view text);
// Pads a listing line with dots through column 34 and a blank, so what
// follows starts in column 36.
void padToColumn36(std::string& line);

}  // namespace jo
