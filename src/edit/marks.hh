// The mark and alpha marks.
#pragma once

#include <string>
#include <string_view>

namespace jo {

struct Editor;
struct Buffer;

// The names of the buffer's alpha marks (ids up to 0x7f), newest first.
std::string alphaMarkNames(const Buffer& bp);
// Reads one character: from the macro line when a macro runs, else typed
// after the prompt. 1 with the character, -1 when cancelled.
int readCharArgument(Editor& ed, std::string_view prompt, int& c);

}  // namespace jo
