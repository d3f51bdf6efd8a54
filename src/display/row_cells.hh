// The cells of a text row: a line's characters expanded for display, each
// with its scheme value, scrolled and cut to the window's width. The screen
// update hands them on to putScreenCells, which diffs them to the terminal.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace jo {

struct Buffer;
struct Editor;
struct Window;
struct Line;
struct HlRun;

struct RowCells {
  std::vector<uint32_t> chars;  // glyphs: bytes of 8-bit text, or Unicode (platform/glyph.hh)
  std::vector<uint16_t> schemes;
  int drawnLength = 0;      // cells up to and including the end-of-line mark
  bool glyphs = false;      // some cell holds more than a byte
  uint16_t lastScheme = 0;  // what the row's tail is padded with
  void put(uint32_t c, uint16_t s) {
    chars.push_back(c);
    schemes.push_back(s);
  }
  int size() const { return static_cast<int>(chars.size()); }
};

// Where the shown region lies on a row, by source offset.
struct RowRegion {
  uint16_t marks = 0;  // ROW_REGION_* of the row
  int startOff = 0, endOff = 0;
  bool covers(int off) const;
};

// The scheme a line's text takes without hilighting.
uint16_t lineScheme(const Buffer& bp, const Line* lp);
// Appends the display cells of one character c at display column col.
void appendCharCells(const Editor& ed, unsigned char c, uint16_t scheme, int tab, RowCells& out);
// Appends the cells of the character at text[i] (n bytes in all: a byte,
// or in UTF-8 text a character with its marks) and returns its length.
int appendTextCells(const Editor& ed, const unsigned char* text, int n, int i, bool utf8, uint16_t scheme, int tab,
                    RowCells& out);
// The cells of a line up to limit cells: from hilight runs when given, else
// all in base; +4 inside the region.
void expandLineCells(const Editor& ed, const Buffer& bp, const Line* lp, const std::vector<HlRun>* runs, uint16_t base,
                     uint16_t variant, const RowRegion& region, int limit, RowCells& out);
// The display column of offset off in a line shown through hilight runs.
int hilightedColumn(const Editor& ed, const Buffer& bp, const Line* lp, const std::vector<HlRun>& runs, int off);
// The width cells of a row of window wp showing lp (null: below the buffer's
// end): scrolled, with the end-of-line and truncation marks. With hilight
// runs, tail is the scheme the line's end takes.
RowCells composeTextRow(const Editor& ed, const Window& wp, const Line* lp, bool dotRow, const RowRegion& region,
                        const std::vector<HlRun>* runs, uint16_t tail = 0);

}  // namespace jo
