// Message-line prompts: the line editor with history and completion (the
// single-key answer and the yes/no question are declared in core/questions.hh).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/argument_source.hh"
#include "core/questions.hh"

namespace jo {

struct Editor;

// Edits an answer on the message line. Returns 1 with the answer, 0 for an
// empty answer, -1 when the user aborts.
int ml_input(Editor& ed, std::string_view prompt, unsigned flags, std::string& answer, int maxLen);
// The same with a default history entry (1 = newest) and a caller's list for
// MLI_LIST; a default text, when given, is shown and taken for an empty answer.
int ml_input(Editor& ed, std::string_view prompt, unsigned flags, std::string& answer, int maxLen, int defaultIndex,
             const std::vector<std::string>* list, std::string_view defaultText = {});

}  // namespace jo
