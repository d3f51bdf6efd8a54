// Entering the shared search string at a prompt.
#pragma once

#include <string>
#include <string_view>

namespace jo {

struct Editor;

// Prompt flags of search strings: the search history.
inline constexpr unsigned kSearchPromptFlags = 0x08;

// The default answer of a search prompt: the newest search history entry,
// or the one before it right after a replacement was entered.
std::string searchDefault(const Editor& ed);
// Asks for the search string (the last one is the default), then takes the
// buffer's magic and exact modes with it. 1, 0 on a compile error, -1 on abort.
int enterSearchString(Editor& ed, std::string_view prompt);

}  // namespace jo
