// Frames: making, freeing, switching and resizing them.
#pragma once

namespace jo {

struct Editor;
struct Buffer;
struct Frame;

inline constexpr int kMinFrameWidth = 8, kMaxFrameWidth = 400;
inline constexpr int kMinFrameRows = 4, kMaxFrameRows = 400;

// Makes the first frame at the terminal's size with one window on bp.
bool createFirstFrame(Editor& ed, Buffer& bp);
// A frame of the model's group and size (the terminal's size without one).
Frame* frame_new(Editor& ed, Frame* model);
// Gives a new frame its first window, showing bp.
bool frame_attach(Editor& ed, Frame& fp, Buffer& bp);
void frame_make_current(Editor& ed, Frame& fp);
void frame_free(Editor& ed, Frame* fp);
bool frame_set_width(Editor& ed, int width);
bool frame_set_rows(Editor& ed, int rows);
// Makes the frames follow the terminal's size.
void followTerminalSize(Editor& ed);

}  // namespace jo
