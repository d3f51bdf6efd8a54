// Message-line prompts.
#pragma once

#include <string>
#include <string_view>

namespace jo {

struct Editor;

// Edits an answer on the message line. Returns 1 with the answer, 0 for an
// empty answer, -1 when the user aborts.
int ml_input(Editor& ed, std::string_view prompt, unsigned flags, std::string& answer, int maxLen);
// "prompt (?/y/n) ? ": 1 for yes, 0 for no, -1 on abort.
int ml_yes_no(Editor& ed, std::string_view prompt);

}  // namespace jo
