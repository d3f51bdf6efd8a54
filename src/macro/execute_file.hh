// Running macro files.
#pragma once

#include <string_view>

namespace jo {

struct Editor;

// Runs a macro file as execute-file does; the file's result, or 0 with
// "[Failed to load file %s]" when it cannot be found or read.
int executeMacroFile(Editor& ed, std::string_view name, int f, int n);

}  // namespace jo
