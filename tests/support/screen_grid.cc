// Printing the in-memory screen as an expected grid.
#include "support/screen_grid.hh"

#include <map>
#include <vector>

#include "platform/glyph.hh"

namespace jo::test {
namespace {

// Turns the terminal's cells into text that a test can compare with a pasted expectation.
// screenGrid() walks the cells once for the characters and once more for the styles, asking a
// Legend for one letter per cell. The Legend hands out letters in the order styles are first met,
// so the same style can have another letter in another grid. styleName() gives the text by which
// styles are told apart.
struct Legend {
  std::vector<std::string> names;
  char letterOf(const CellStyle& s) {
    std::string n = styleName(s);
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == n) return static_cast<char>('A' + i);
    names.push_back(n);
    return static_cast<char>('A' + names.size() - 1);
  }
};

}  // namespace

std::string styleName(const CellStyle& s) {
  std::string n = std::to_string(s.fg.ansi) + "/" + std::to_string(s.bg.ansi);
  if (s.font) n += "+" + std::to_string(s.font);
  return n;
}

std::string screenGrid(const VirtualTerminal& term, unsigned parts) {
  const auto& cells = term.cells();
  std::string out;
  if (parts & GRID_TEXT) {
    for (const auto& row : cells) {
      out += '|';
      for (const Cell& c : row) appendGlyphText(out, c.ch);
      out += "|\n";
    }
  }
  if (parts & GRID_STYLES) {
    Legend legend;
    for (const auto& row : cells) {
      out += '|';
      for (const Cell& c : row) out += legend.letterOf(c.style);
      out += "|\n";
    }
    for (size_t i = 0; i < legend.names.size(); ++i)
      out += std::string(1, static_cast<char>('A' + i)) + " = " + legend.names[i] + "\n";
  }
  if (parts & GRID_CURSOR)
    out += "cursor " + std::to_string(term.cursorRow()) + "," + std::to_string(term.cursorCol()) +
           (term.cursorVisible() ? "" : " hidden") + "\n";
  return out;
}

std::string styleRuns(const VirtualTerminal& term, int row) {
  const auto& cells = term.cells();
  if (row < 0 || row >= static_cast<int>(cells.size())) return {};
  std::string out;
  const auto& r = cells[row];
  size_t start = 0;
  // The loop runs one past the last cell so that the final run is closed too. Cells styled 7/0,
  // 7/0, 1/0 give "0-1 7/0 2-2 1/0"; an empty row gives an empty string.
  for (size_t i = 1; i <= r.size(); ++i) {
    if (i < r.size() && r[i].style == r[start].style) continue;
    if (!out.empty()) out += ' ';
    out += std::to_string(start) + "-" + std::to_string(i - 1) + " " + styleName(r[start].style);
    start = i;
  }
  return out;
}

}  // namespace jo::test
