// A small screen for hilighting cases: tables defined by macro lines, text
// set with a dot marker, and each drawn row read back as scheme numbers.
#pragma once

#include <string>

#include "core/frame.hh"
#include "display/display_fixture.hh"
#include "macro/macro_exec.hh"

namespace jo::test {

struct HlScreen : Screen {
  HlScreen(int rows = 10, int cols = 60) : Screen(rows, cols) {
    // Schemes 1-9 to colour with; their looks do not matter here.
    for (int i = 1; i <= 9; ++i) macro("0 add-color-scheme " + std::to_string(i));
  }
  int macro(const std::string& lines) { return runMacroText(ed(), lines, "test"); }
  // The cells of a drawn row up to its line's end: each cell's scheme
  // number (0-9), variants dropped.
  std::string schemes(int row) {
    const RowRecord& rec = ed().curFrame->view.rows[row];
    std::string out;
    for (int c = 0; c + 1 < rec.drawnLength; ++c) {
      int n = (rec.schemes[c] & 0x0fff) >> 3;
      out += static_cast<char>(n < 10 ? '0' + n : '#');
    }
    return out;
  }
  // Text set, table n selected, screen drawn.
  void show(const std::string& text, int table = 1) {
    d.setText(text);
    ed().curBuffer()->hilight = static_cast<uint8_t>(table);
    win().updateFlags |= UPD_ALL;
    update();
  }
};

}  // namespace jo::test
