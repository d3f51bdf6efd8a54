// Splitting a command line into program and argument words.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jo::thunk16 {

// Words as a plain shell command line splits them: blanks separate,
// '...' is literal, "..." keeps blanks and honours \" and \\, a backslash
// outside quotes takes the next character as it is. No expansion of any
// kind. nullopt when a quote is left open.
std::optional<std::vector<std::string>> splitCommandWords(std::string_view line);

}  // namespace jo::thunk16
