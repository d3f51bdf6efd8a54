// Setting and reading macro variables by name.
#pragma once

#include <string>
#include <string_view>

namespace jo {

struct Editor;

// Sets a variable through the normal setter; 1 on success, 0 on failure.
int setVariable(Editor& ed, std::string_view name, std::string_view value);

}  // namespace jo
