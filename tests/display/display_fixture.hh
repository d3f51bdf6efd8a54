// A small fixture for display tests: an editor on an in-memory terminal of a
// chosen size, a buffer of numbered lines, and commands run by name.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/loop.hh"
#include "display/screen_update.hh"
#include "support/editor_driver.hh"
#include "support/screen_grid.hh"

namespace jo::test {

struct Screen {
  EditorDriver d;
  Screen(int rows, int cols) : d(rows, cols) { EXPECT_TRUE(d.start()); }
  Editor& ed() { return d.ed(); }
  Window& win() { return *ed().curWindow(); }
  int run(const char* name, int f = 0, int n = 1) {
    int id = ed().commands.find(name);
    EXPECT_GE(id, 0) << name;
    return executeCommand(ed(), id, f, n);
  }
  // Lines "line 1" ... "line n".
  void numbered(int n, int dotLine = 0) {
    std::string t;
    for (int i = 1; i <= n; ++i) {
      if (i - 1 == dotLine) t += "{|}";
      t += "line " + std::to_string(i) + "\n";
    }
    d.setText(t);
  }
  void moveDot(int line, int off = 0) {
    Window& w = win();
    w.setDot(lineNear(*w.buffer, w.dotLine, w.dotLineNo, line), line, off);
    w.updateFlags |= UPD_MOVE;
  }
  void update() { update_screen(ed(), true); }
  std::string row(int r) { return d.row(r); }
  std::string text() { return screenGrid(d.term(), GRID_TEXT); }
};

// Every cell of the text area belongs to exactly one window, and each window's
// text and mode rows fit inside its rectangle.
inline std::string tilingError(Editor& ed) {
  Frame& fr = *ed.curFrame;
  std::vector<int> owner((fr.lastRow) * fr.width, 0);
  for (Window* w = fr.windows; w; w = w->next) {
    if (w->view.totalHeight < 2 || w->view.totalWidth < 1) return "window too small";
    if (w->depth != w->view.totalHeight - 1) return "depth out of step";
    for (int r = w->topRow; r < w->topRow + w->view.totalHeight; ++r)
      for (int c = w->leftCol; c < w->leftCol + w->view.totalWidth; ++c) {
        if (r >= fr.lastRow || c >= fr.width) return "window outside the frame";
        if (owner[r * fr.width + c]++) return "windows overlap";
      }
  }
  for (int v : owner)
    if (v != 1) return "a cell belongs to no window";
  return {};
}

}  // namespace jo::test
