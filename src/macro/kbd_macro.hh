// Playing escaped strings as typed keys, as execute-string does.
#pragma once

#include <string_view>

namespace jo {

struct Editor;

// Plays text n times through the keyboard-macro source, running main-loop
// steps until it is used up: 1, or -1 when the user aborted.
int playString(Editor& ed, std::string_view text, int n);

}  // namespace jo
