// Before a save: the name may have become a symbolic link since the file
// was read, or be a link another user planted in a shared directory.
#pragma once

#include <string>

namespace jo {

struct Editor;
struct Buffer;

// Asks before writing through such a link, naming where it leads.
// 1: go on; 0: the user said no (reported).
int confirmSaveTarget(Editor& ed, Buffer& bp, const std::string& name);

}  // namespace jo
