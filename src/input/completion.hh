// Completion candidates for the message-line prompt.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace jo {

struct Editor;

// The sorted candidates for a prompt's flags; for file names those of the
// directory of the path typed so far (full names, directories ending "/").
// Empty with hasList false when the prompt has no completion.
std::vector<std::string> completionCandidates(Editor& ed, unsigned flags, std::string_view answer,
                                              const std::vector<std::string>* callerList, bool& hasList);
// True when name ends with one of the blank-separated endings of $file-ignore.
bool fileIgnored(const Editor& ed, std::string_view name);

}  // namespace jo
