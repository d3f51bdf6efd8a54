// The defining half of the osd command.
#pragma once

namespace jo {
struct Editor;
// Runs the definition prompts (osd without an argument, or with -1 to delete).
int osdDefine(Editor& ed, int n);
}  // namespace jo
