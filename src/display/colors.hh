// Colours and schemes: the editor colour table, the scheme table, and the
// cell style a scheme value is drawn with.
#pragma once

#include <cstdint>

#include "platform/platform.hh"

namespace jo {

struct Editor;
struct DisplayState;

// Fills the start-up colours (0 white, 1 black) and schemes 0 and 1.
void initColors(DisplayState& ds);
// Maps colour index idx to the nearest of the 16 text colours (lowest wins a tie).
void setEditorColor(DisplayState& ds, int idx, int r, int g, int b);
// The nearest text colour (text-colour order) to r, g, b.
uint8_t nearestTextColor(int r, int g, int b);
// Text-colour order (1 blue, 4 red) to ANSI order (1 red, 4 blue).
constexpr uint8_t vgaToAnsi(uint8_t v) {
  return static_cast<uint8_t>((v & 0x0a) | ((v & 1) << 2) | ((v & 4) >> 2));
}
// The style of a cell drawn with scheme value sv (number * 8 + variant, 0x1000 padding).
CellStyle cellStyle(const DisplayState& ds, uint16_t sv);
// The background colour index of scheme value sv.
int schemeBackground(const DisplayState& ds, uint16_t sv);
// A scheme number checked for a scheme variable: number * 8, or the old value
// after "[Invalid color-scheme index %d]".
int scheme_check(Editor& ed, int number, int oldValue);
// Swaps the default scheme table for -R.
void reverseDefaultSchemes(Editor& ed);

}  // namespace jo
