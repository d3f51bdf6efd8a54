// Running macro files and finding them along the search path.
#pragma once

#include <string>
#include <string_view>

#include "core/macro_service.hh"

namespace jo {

struct Editor;

// The same; pathOnly for files the editor loads on its own (never the
// current directory).
int runMacroFile(Editor& ed, std::string_view name, int f, int n, bool pathOnly);

}  // namespace jo
