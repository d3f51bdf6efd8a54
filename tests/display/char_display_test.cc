// How bytes are drawn: the display class of the character tables says which
// show as themselves; the rest as "^X" or "\xHH", and set-char-mask moves them.
#include <gtest/gtest.h>

#include "core/build_options.hh"
#include "display_fixture.hh"

namespace jo::test {
namespace {

TEST(CharDisplay, DisplayClassDecidesWhatShowsAsItself) {
  Screen s(4, 30);
  s.d.setText(
      "a\x80"
      "b\x85"
      "c\x9f"
      "d\x7f"
      "e\x01"
      "f\xe9"
      "{|}\n");
  s.update();
  // One cell each for 0x80-0xFF and 0x7F: the terminal layer draws their glyphs.
  EXPECT_EQ(s.row(0).substr(0, 13),
            "a\x80"
            "b\x85"
            "c\x9f"
            "d\x7f"
            "e^Af\xe9");
  EXPECT_EQ(s.d.term().cursorCol(), 13);
  if constexpr (kReducedBuild) return;  // no set-char-mask
  // Taken out of the display class, 0x85 and 0x7F are drawn in hexadecimal.
  s.d.keys("esc - 1 esc x \"set-char-mask\" return \"d\" return");
  s.d.type("\x85\x7f");
  s.d.press("return");
  EXPECT_EQ(s.row(0).substr(0, 19),
            "a\x80"
            "b\\x85c\x9f"
            "d\\x7Fe^Af\xe9");
  EXPECT_EQ(s.d.term().cursorCol(), 19);
  s.d.keys("esc 1 esc x \"set-char-mask\" return \"d\" return");
  s.d.type("\x85");
  s.d.press("return");
  EXPECT_EQ(s.row(0).substr(0, 16),
            "a\x80"
            "b\x85"
            "c\x9f"
            "d\\x7Fe^Af\xe9");
}

}  // namespace
}  // namespace jo::test
