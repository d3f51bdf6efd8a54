// Names the editor puts into a command line on its own behalf are quoted
// as one word for /bin/sh, so that nothing in a name ever runs.
#pragma once

#include <string>
#include <string_view>

namespace jo {

// 'name' with each ' written as '\''.
std::string shellQuote(std::string_view word);

}  // namespace jo
