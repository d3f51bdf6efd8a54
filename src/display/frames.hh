// Frames: the first frame and its window.
#pragma once

namespace jo {

struct Editor;
struct Buffer;

// Makes the first frame at the terminal's size with one window on bp.
bool createFirstFrame(Editor& ed, Buffer& bp);

}  // namespace jo
