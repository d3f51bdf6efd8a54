// What commands ask of the display, which implements it: bring the screen
// up to date, show a list buffer in a pop-up window.
#pragma once

namespace jo {

struct Buffer;
struct Editor;

// The main loop's update entry. Does nothing without a screen, or (unless
// forced) while keys wait or a macro runs; counts held-back updates.
void update_screen(Editor& ed, bool force);
inline void updateScreen(Editor& ed, bool force) { update_screen(ed, force); }
// Shows bp in a pop-up window (flags: low byte buffer lookup, 0x100 make it
// current, 0x200 prefer a "*" buffer's window, 0x400 only an existing one).
int popup_buffer(Editor& ed, Buffer& bp, unsigned flags);

}  // namespace jo
