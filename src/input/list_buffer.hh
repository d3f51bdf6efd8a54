// The list buffers that describe-bindings, list-commands and translate-key
// fill and show in a pop-up window.
#pragma once

#include <string>
#include <string_view>

namespace jo {

struct Editor;
struct Buffer;

// Replaces the buffer's text, shows it from its first line, unchanged and in
// view mode; null when the buffer cannot be made.
Buffer* showListBuffer(Editor& ed, std::string_view name, std::string_view text);
// Pads a listing line with dots through column 34 and a blank, so what
// follows starts in column 36.
void padToColumn36(std::string& line);

}  // namespace jo
