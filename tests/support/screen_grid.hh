// The screen of the in-memory terminal as an expected-grid text: one line
// per row between bars, then one letter per cell naming its style, a legend
// of the styles (foreground/background ANSI index, font) and the cursor.
// Print it with screenGrid() to make a new expectation, check it by eye, paste it.
#pragma once

#include <string>

#include "platform/virtual/virtual_terminal.hh"

namespace jo::test {

inline constexpr unsigned GRID_TEXT = 0x1;
inline constexpr unsigned GRID_STYLES = 0x2;
inline constexpr unsigned GRID_CURSOR = 0x4;
inline constexpr unsigned GRID_ALL = 0x7;

std::string screenGrid(const VirtualTerminal& term, unsigned parts = GRID_ALL);
// The style runs of one row: "0-9 A 10-79 B" with the legend letters of screenGrid.
std::string styleRuns(const VirtualTerminal& term, int row);
// "fg/bg" (ANSI indices) and "+font" when a font flag is set, for one cell.
std::string styleName(const CellStyle& s);

}  // namespace jo::test
