// An editor started as a user starts it, with the shipped start-up file and
// language files, on an in-memory terminal; files are written to a fresh folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/build_options.hh"
#include "core/loop.hh"
#include "display/screen_update.hh"
#include "macro/macro_exec.hh"
#include "platform/glyph.hh"
#include "support/editor_driver.hh"
#include "support/screen_grid.hh"

namespace jo::test {

struct HilightEditor {
  std::string dir;
  EditorDriver d;

  HilightEditor(int rows = 12, int cols = 60) : d(rows, cols) {
    char tmpl[] = "/tmp/jo-hilight-XXXXXX";
    dir = std::string(mkdtemp(tmpl)) + "/";
    d.term().changeDir(dir);
    d.term().env().erase("JOPATH");
    d.term().env().erase("JOUSERPATH");
    d.term().env()["JOINSTALLPATH"] = JO_SOURCE_DIR;
    d.term().env()["HOME"] = dir;
    d.term().env()["COLORFGBG"] = "15;0";
    EXPECT_TRUE(d.start());
  }
  ~HilightEditor() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  Editor& ed() { return d.ed(); }
  // Writes a file and opens it as the user would.
  void open(const std::string& leaf, const std::string& text) {
    std::ofstream(dir + leaf, std::ios::binary) << text;
    d.press("C-x C-f \"" + dir + leaf + "\" return");
    update_screen(ed(), true);
  }
  int macro(const std::string& lines) { return runMacroText(ed(), lines, "test"); }
  // Rows [first, last] of the screen as text between bars, then one letter
  // per cell naming its style, then the legend of the letters.
  std::string rows(int first, int last) {
    const auto& cells = d.term().cells();
    std::vector<std::string> names;
    std::string text, styles, legend;
    for (int r = first; r <= last; ++r) {
      text += '|';
      styles += '|';
      for (const Cell& c : cells[r]) {
        appendGlyphText(text, c.ch);
        std::string n = styleName(c.style);
        size_t i = 0;
        while (i < names.size() && names[i] != n) ++i;
        if (i == names.size()) names.push_back(n);
        styles += static_cast<char>('A' + i);
      }
      text += "|\n";
      styles += "|\n";
    }
    for (size_t i = 0; i < names.size(); ++i)
      legend += std::string(1, static_cast<char>('A' + i)) + " = " + names[i] + "\n";
    return text + styles + legend;
  }
  // The style runs of the text rows from row first on, one row a line.
  std::string runs(int first, int count) {
    std::string out;
    for (int r = first; r < first + count; ++r) out += styleRuns(d.term(), r) + "\n";
    return out;
  }
};

}  // namespace jo::test
