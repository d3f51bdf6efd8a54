// $find-words: the dictionary words and their derived forms that match a
// pattern, one per read.
#pragma once

#include <string>
#include <string_view>

namespace jo {

struct Editor;

// Starts a walk; 1, or 0 when the dictionaries cannot be loaded.
int startFindWords(Editor& ed, std::string_view pattern);
// The next word in display form, "" at the end, "ABORT" with no walk.
std::string nextFoundWord(Editor& ed);
void endFindWords(Editor& ed);

}  // namespace jo
