// UTF-8 text on the screen: each character in the cells its width says,
// bad sequences and unsafe characters escaped, wide characters never cut in
// half by the window's edge, a scroll or a border.
#include <gtest/gtest.h>

#include <string>

#include "core/text_encoding.hh"
#include "display_fixture.hh"
#include "platform/glyph.hh"

namespace jo::test {
namespace {

struct Utf8Screen : Screen {
  Utf8Screen(int rows, int cols) : Screen(rows, cols) {}
  void text(const std::string& marked) {
    d.setText(marked);
    ed().curBuffer()->encoding = TextEncoding::Utf8;
    win().updateFlags |= UPD_ALL;
    update();
  }
  int cursor() { return d.term().cursorCol(); }
  // The text cells of row r in the first window, trailing blanks dropped.
  std::string textRow(int r) {
    std::string out;
    const auto& cells = d.term().cells()[r];
    for (int c = 0; c < ed().curFrame->windows->width; ++c) appendGlyphText(out, cells[c].ch);
    return out.substr(0, out.find_last_not_of(' ') + 1);
  }
  // The first column of row r holding half a wide character alone, or -1.
  int brokenHalf(int r) {
    const auto& cells = d.term().cells()[r];
    for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
      const bool head = !isByteGlyph(cells[c].ch) && (cells[c].ch & kGlyphWide);
      const bool tail = cells[c].ch == kGlyphWideTail;
      if (head && (c + 1 == static_cast<int>(cells.size()) || cells[c + 1].ch != kGlyphWideTail)) return c;
      if (tail && (c == 0 || isByteGlyph(cells[c - 1].ch) || !(cells[c - 1].ch & kGlyphWide))) return c;
    }
    return -1;
  }
};

TEST(Utf8Display, CharactersTakeTheirWidth) {
  struct Case {
    const char* what;
    const char* text;
    const char* row;  // row 0, trailing blanks dropped
    int cursor;
  };
  const Case cases[] = {
      {"Latin letters take one cell", "caf\xc3\xa9 na\xc3\xafve{|}", "caf\xc3\xa9 na\xc3\xafve", 10},
      {"CJK takes two", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e{|} end", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e end", 6},
      {"emoji takes two", "\xf0\x9f\x98\x80x{|}", "\xf0\x9f\x98\x80x", 3},
      {"a combining mark joins its letter", "e\xcc\x81{|}x", "e\xcc\x81x", 1},
      {"a mark at the line's start sits on a blank", "\xcc\x81{|}x", " \xcc\x81x", 1},
      {"a stray byte shows in hexadecimal", "a\x97{|}b", "a\\x97b", 5},
      {"an overlong form is two bad bytes", "\xc0\xaf{|}", "\\xC0\\xAF", 8},
      {"a surrogate is three", "\xed\xa0\x80{|}", "\\xED\\xA0\\x80", 12},
      {"a sequence cut short at the line's end", "ab\xe6\x97{|}", "ab\\xE6\\x97", 10},
      {"a bidi override is escaped", "a\xe2\x80\xae{|}b", "a\\u202Eb", 7},
      {"a C1 control is escaped", "\xc2\x9b{|}[2J", "\\u009B[2J", 6},
      {"tabs stop by cells", "\xe6\x97\xa5\t{|}x", "\xe6\x97\xa5      x", 8},
  };
  for (const Case& c : cases) {
    Utf8Screen s(4, 30);
    s.text(c.text);
    EXPECT_EQ(s.textRow(0), c.row) << c.what;
    EXPECT_EQ(s.cursor(), c.cursor) << c.what;
  }
}

TEST(Utf8Display, WideCharactersAtTheRightEdge) {
  struct Case {
    const char* what;
    const char* text;
    const char* row;
  };
  // Twelve text columns: the last shows "$" when the line goes on.
  const Case cases[] = {
      {"fits exactly", "{|}abcdefghij\xe6\x97\xa5", "abcdefghij\xe6\x97\xa5"},
      {"head in the last column: the mark", "{|}abcdefghijk\xe6\x97\xa5", "abcdefghijk$"},
      {"tail under the mark: a blank", "{|}abcdefghij\xe6\x97\xa5\xe6\x9c\xac", "abcdefghij $"},
  };
  for (const Case& c : cases) {
    Utf8Screen s(4, 13);
    s.text(c.text);
    EXPECT_EQ(s.textRow(0), c.row) << c.what;
  }
}

TEST(Utf8Display, WideCharactersAtAWindowBorder) {
  // Side by side, the left window's last column is never half a character.
  Utf8Screen s(6, 25);
  if (s.ed().commands.find("split-window-horizontally") < 0) GTEST_SKIP() << "no side-by-side windows";
  s.text("{|}abcdefghij\xe6\x97\xa5\xe6\x9c\xac\n");
  s.run("split-window-horizontally");
  s.update();
  const Window& left = *s.ed().curFrame->windows;
  ASSERT_LT(left.width, 14);
  EXPECT_EQ(s.brokenHalf(0), -1);
  EXPECT_EQ(s.d.term().cells()[0][left.leftCol + left.width - 1].ch, static_cast<uint32_t>('$'));
}

TEST(Utf8Display, HorizontalScrollByColumns) {
  // A line of 20 CJK characters in 12 columns: at its end the cursor sits in
  // the column its cells say, and the row starts with the scroll mark and
  // no half character.
  std::string line;
  for (int i = 0; i < 20; ++i) line += "\xe6\x97\xa5";
  Utf8Screen s(4, 13);
  s.text(line + "{|}\nnext\n");
  const int scroll = s.win().lineScroll;
  EXPECT_GT(scroll, 0);
  EXPECT_EQ(s.cursor(), 40 - scroll);
  EXPECT_EQ(s.textRow(0).substr(0, 1), "$");
  EXPECT_EQ(s.brokenHalf(0), -1);
  // Back to the start: every character shows whole.
  s.d.press("C-a");
  EXPECT_EQ(s.win().lineScroll, 0);
  EXPECT_EQ(s.textRow(0), line.substr(0, 15) + " $");
  EXPECT_EQ(s.cursor(), 0);
}

TEST(Utf8Display, EightBitBuffersShowBytes) {
  // The same bytes in an 8-bit buffer: one cell a byte, as before.
  Screen s(4, 30);
  s.d.setText("caf\xc3\xa9{|}\n");
  s.update();
  EXPECT_EQ(s.row(0).substr(0, 6), "caf\xc3\xa9 ");
  EXPECT_EQ(s.d.term().cursorCol(), 5);
}

}  // namespace
}  // namespace jo::test
