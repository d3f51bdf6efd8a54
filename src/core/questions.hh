// Questions a command puts to the user on the message line; the prompts
// answer them.
#pragma once

#include <string_view>

namespace jo {

struct Editor;

// One key as the answer: the character, -1 on abort, -2 when not to prompt.
int ml_get_answer(Editor& ed, std::string_view prompt, unsigned flags, std::string_view allowed, std::string_view help);
// "prompt (?/y/n) ? ": 1 for yes, 0 for no, -1 on abort.
int ml_yes_no(Editor& ed, std::string_view prompt);

}  // namespace jo
