// The mode change shared by buffer-mode, global-mode and named-buffer-mode.
#pragma once

namespace jo {

struct Editor;
struct Buffer;

// bp null: the global modes. n >= 128 toggles mode n-128, n < 0 deletes
// mode -n, 0 toggles, 1..127 adds; a mode code of 0 or 1 asks for the mode,
// m >= 2 means mode m-2.
int changeMode(Editor& ed, Buffer* bp, int n);

}  // namespace jo
