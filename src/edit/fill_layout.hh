// Paragraph filling as a pure layout: the lines of a paragraph in, the
// filled lines out; and the alignment of one line between the margins.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace jo {

struct FillLayout {
  int fillCol = 78;
  char mode = 'l';          // b, c, l or r
  bool justify = false;     // align the lines after breaking
  bool breakLines = true;   // false: one line per paragraph line ("o")
  bool keepBreaks = false;  // every line end of the paragraph ends a line
  std::string eos = ".!?";
  int eosLen = 1;
  int tabWidth = 8;
  bool spacesOnly = false;  // indentation without tabs
  int bulletOffset = -1;    // first line: where the text after the bullet starts
  std::function<bool(unsigned char)> wordChar;
};

// Display width of text that starts at column col.
int textColumns(std::string_view text, int col, int tabWidth);
// Indentation reaching column col: tabs and spaces, or spaces only.
std::string indentTo(int col, int tabWidth, bool spacesOnly);
// The filled lines of a paragraph (at least one line, none blank).
std::vector<std::string> fillLines(const std::vector<std::string>& lines, const FillLayout& how);
// One line aligned in how.mode: trailing blanks go; "b" spreads spaces over
// the gaps, "c" and "r" move the text. textStart and leftCol of -1 take the
// first non-blank character and its column.
std::string alignLine(std::string line, const FillLayout& how, int textStart, int leftCol);
// The alignment a paragraph's first line shows: 'c', 'r', 'n' (a heading),
// or 0 for none in particular.
char detectAlignment(std::string_view firstLine, int fillCol);

}  // namespace jo
