// Fetching a command's argument: from the running macro line when a macro
// supplies it, otherwise from a message-line prompt.
#pragma once

#include <string>
#include <string_view>

namespace jo {

struct Editor;

// Returns 1 with the argument, 0 for an empty answer, -1 on abort.
int fetchArgument(Editor& ed, std::string_view prompt, unsigned flags, std::string& out, int maxLen,
                  std::string_view defaultValue = {});

}  // namespace jo
