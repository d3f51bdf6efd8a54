// Prompt history: five lists of at most 20 answers, newest first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/argument_source.hh"

namespace jo {

struct Editor;

inline constexpr int kHistorySize = 20;

// The list a prompt with these ml_input flags uses.
HistoryKind historyKindOf(unsigned flags);
// Adds an accepted answer: one already held moves to the front.
void historyAdd(Editor& ed, HistoryKind kind, std::string_view answer);

}  // namespace jo
