// Pasted text into the current buffer: verbatim, no bindings, no wrap,
// indentation or fence side effects, one undo step.
#pragma once

#include <string_view>

namespace jo {

struct Editor;

// Inserts text ("\n" breaks lines) at the dot; 1, 0 when it could not all go in.
int insertPaste(Editor& ed, std::string_view text);

}  // namespace jo
