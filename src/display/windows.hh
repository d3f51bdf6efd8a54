// Windows: showing buffers, pop-ups.
#pragma once

namespace jo {

struct Editor;
struct Buffer;
struct Window;

// Shows bp in a pop-up window (the current one until windows can split); 1 on success.
int popup_buffer(Editor& ed, Buffer& bp, unsigned flags);
// Switches window wp to bp, saving the old buffer's positions when it was its last window.
int switchWindowBuffer(Editor& ed, Window& wp, Buffer& bp);

}  // namespace jo
