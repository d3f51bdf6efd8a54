// Running macro files and finding them along the search path.
#pragma once

#include <string>
#include <string_view>

namespace jo {

struct Editor;

// Runs a macro file as execute-file does; the file's result, or 0 with
// "[Failed to load file %s]" when it cannot be found or read.
int executeMacroFile(Editor& ed, std::string_view name, int f, int n);
// The same; pathOnly for files the editor loads on its own (never the
// current directory).
int runMacroFile(Editor& ed, std::string_view name, int f, int n, bool pathOnly);

}  // namespace jo
