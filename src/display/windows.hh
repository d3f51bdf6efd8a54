// Windows: layout, switching, splitting, deleting, resizing and pop-ups.
#pragma once

#include <cstdint>

#include "core/screen_service.hh"

namespace jo {

struct Editor;
struct Buffer;
struct Window;
struct Frame;

inline constexpr uint16_t WFLAG_FIXED_WIDTH = 0x0001;
inline constexpr uint16_t WFLAG_FIXED_DEPTH = 0x0002;
inline constexpr uint16_t WFLAG_NO_POPUP = 0x0004;
inline constexpr uint16_t WFLAG_SKIP_NEXT = 0x0010;
inline constexpr uint16_t WFLAG_KEEP_OTHERS = 0x0020;
inline constexpr uint16_t WFLAG_KEEP = 0x0040;
inline constexpr uint16_t WFLAG_NO_SPLIT = 0x0080;
inline constexpr uint16_t WFLAG_NOT_NORMAL = 0x0100;

inline constexpr int kMaxWindows = 64;

// Works out depth, width, margin and the scroll bar from the window's rectangle.
void layout(Editor& ed, Window& wp);
// Lays out every window of every frame again (the scroll bar settings changed).
void layoutAllFrames(Editor& ed);
// Makes wp the current window (and its buffer current), running the hooks.
void make_current(Editor& ed, Window& wp);
void flag_windows(Frame& fp, uint32_t bits);
void flag_buffer_windows(Editor& ed, const Buffer& bp, uint32_t bits);
// The same, giving the window (null when none could be had).
Window* popupWindowFor(Editor& ed, Buffer& bp, unsigned flags);
// Switches window wp to bp, saving the old buffer's positions when it was its last window.
int switchWindowBuffer(Editor& ed, Window& wp, Buffer& bp);
// Frees a window that is already unlinked, saving its buffer's positions.
void releaseWindow(Editor& ed, Window* wp);
// Splits the current window; the other part's window, or null.
Window* splitVertically(Editor& ed, int f, int n);
// Re-tiles a frame's windows: rows (dir > 0), columns (dir < 0) or both (dir 2).
void retile(Editor& ed, Frame& fr, int dir);

}  // namespace jo
