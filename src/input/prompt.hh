// Message-line prompts: the line editor with history and completion, the
// single-key answer and the yes/no question.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace jo {

struct Editor;

inline constexpr unsigned MLI_BUFFER = 0x00001;
inline constexpr unsigned MLI_COMMAND = 0x00002;
inline constexpr unsigned MLI_FILE = 0x00004;
inline constexpr unsigned MLI_SEARCH = 0x00008;
inline constexpr unsigned MLI_VARIABLE = 0x00010;
inline constexpr unsigned MLI_LIST = 0x00020;
inline constexpr unsigned MLI_NO_HISTORY = 0x00040;
inline constexpr unsigned MLI_UPPER = 0x00080;
inline constexpr unsigned MLI_LOWER = 0x00100;
inline constexpr unsigned MLI_NO_SPACE = 0x00200;
inline constexpr unsigned MLI_NOT_KEPT = 0x00400;
inline constexpr unsigned MLI_SEARCH_KEY = 0x00800;
inline constexpr unsigned MLI_INITIAL = 0x01000;
inline constexpr unsigned MLI_NO_CASE = 0x08000;
inline constexpr unsigned MLI_SECRET = 0x20000;

// Edits an answer on the message line. Returns 1 with the answer, 0 for an
// empty answer, -1 when the user aborts.
int ml_input(Editor& ed, std::string_view prompt, unsigned flags, std::string& answer, int maxLen);
// The same with a default history entry (1 = newest) and a caller's list for
// MLI_LIST; a default text, when given, is shown and taken for an empty answer.
int ml_input(Editor& ed, std::string_view prompt, unsigned flags, std::string& answer, int maxLen, int defaultIndex,
             const std::vector<std::string>* list, std::string_view defaultText = {});
// One key as the answer: the character, -1 on abort, -2 when not to prompt.
int ml_get_answer(Editor& ed, std::string_view prompt, unsigned flags, std::string_view allowed,
                  std::string_view help);
// "prompt (?/y/n) ? ": 1 for yes, 0 for no, -1 on abort.
int ml_yes_no(Editor& ed, std::string_view prompt);

}  // namespace jo
