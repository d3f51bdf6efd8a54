// The screen update: reframe windows and draw what their flags name into
// the frame's virtual screen, writing only the cells that changed.
#pragma once

#include <cstdint>

#include "core/screen_service.hh"

namespace jo {

struct Editor;
struct Window;
struct Frame;
struct Line;
struct Buffer;

// The update pass of screen-update: 1 redraws everything, 2 what is flagged,
// 3 only works out the current window's top line, region and cursor.
void redrawFrame(Editor& ed, int n);
// The display column of offset off in the dot line of a window.
int displayColumn(const Editor& ed, const Window& wp, int off);
// The display column of offset off in any line of bp.
int lineColumn(const Editor& ed, const Buffer& bp, const Line* lp, int off);
// The offset of the character at display column col (the line's length past its end).
int offsetAtColumn(const Editor& ed, const Buffer& bp, const Line* lp, int col);
// The line numbered no, walked from whichever known line is nearest.
Line* lineNear(const Buffer& bp, Line* known, int32_t knownNo, int32_t no);
// Sizes the frame's virtual screen to the frame (new cells blank).
void ensureScreen(Editor& ed, Frame& fp);
// Writes cells into the virtual screen and the changed ones to the terminal:
// glyphs (platform/glyph.hh), or bytes of 8-bit text.
// bytesOnly: the caller knows that every glyph is a byte.
void putScreenCells(Editor& ed, int row, int col, const uint32_t* glyphs, const uint16_t* schemes, int n,
                    bool force = false, bool bytesOnly = false);
void putScreenCells(Editor& ed, int row, int col, const uint8_t* chars, const uint16_t* schemes, int n,
                    bool force = false);
// Puts the terminal cursor where the message-line flags say.
void placeCursor(Editor& ed);
// Works out the current window's cursor position (and the dot line's scroll).
void computeCursor(Editor& ed, Window& wp);

}  // namespace jo
