// Moving the dot: by characters, to a line number, to a display column.
#pragma once

#include <cstdint>

namespace jo {

struct Window;
struct Line;

// Move the window's dot n bytes (a line end counts 1); 0 when the start of
// the buffer or the head line stopped the move.
int moveBack(Window& w, int n);
int moveForward(Window& w, int n);
// The same by characters as the buffer's encoding counts them: in UTF-8
// text a character with its marks, or one bad byte.
int moveBackChars(Window& w, int n);
int moveForwardChars(Window& w, int n);
// The bytes of the n characters from the dot on (a line end counts 1); past
// the buffer's end each counts 1 as well, so a delete still fails there.
long bytesOfChars(const Window& w, int n);
// The character under the dot: "\n" at a line end, NUL on the head line.
int charAtDot(const Window& w);

// Display width of c starting at display column col.
int charWidth(unsigned char c, int col, int tabWidth);
int columnAt(const Window& w, const Line* lp, int offset);
int dotColumn(const Window& w);
// Moves the dot along its line to display column c; 1 when c is met exactly.
int setDotColumn(Window& w, int c);
// Dot to offset 0 of line no (0-based, clamped to the head line), walking
// from whichever of the first line, the dot and the head line is nearest.
void gotoLineNumber(Window& w, int32_t no);
// True for an empty line or one of spaces and tabs only.
bool isBlankLine(const Line* lp);

}  // namespace jo
