// Fetching a command's argument: from the running macro line when a macro
// supplies it, otherwise from a message-line prompt.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace jo {

struct Editor;

// Flags of fetchArgument beyond the prompt's own.
inline constexpr unsigned ARG_RAW = 0x40000000;     // keep escape pairs
inline constexpr unsigned ARG_APPEND = 0x20000000;  // add to what out holds
inline constexpr unsigned ARG_NO_PROMPT = 0x10000000;

// Returns 1 with the argument (a macro may supply an empty one), 0 for an
// empty answer, -1 on abort or a failed fetch (a token that gave "ABORT";
// the interpreter then fails the command).
// A default value is shown in the prompt and taken for an empty answer; a
// list is what MLI_LIST completes over.
int fetchArgument(Editor& ed, std::string_view prompt, unsigned flags, std::string& out, int maxLen,
                  std::string_view defaultValue = {}, const std::vector<std::string>* list = nullptr);
// A one-character argument from the running macro line (the first character
// of the token's value; an empty value gives 0): 1, or what the fetch gave.
int fetchCharArgument(Editor& ed, std::string_view prompt, int& c);
// The next argument of the running macro line by the same rule, never
// prompting (function arguments); raw keeps escape pairs.
int fetchLineArgument(Editor& ed, std::string& out, bool raw);

}  // namespace jo
