// Hilighting a UTF-8 buffer: tokens colour whole characters in their cells,
// a token that ends inside a character colours all of it, and replacement
// text in UTF-8 is drawn and counted by its characters.
#include <gtest/gtest.h>

#include "core/text_encoding.hh"
#include "hilight_screen.hh"

namespace jo::test {
namespace {

TEST(HilightUtf8, TokensColourWholeCharacters) {
  if constexpr (!kHasHil) GTEST_SKIP();
  struct {
    const char* tokens;
    const char* text;
    const char* want;  // scheme numbers of row 0's cells
  } cases[] = {
      {"hilight 1 1 \"if\" 5", "\xe6\x97\xa5 if \xc3\xa9", "000550 0"},
      {"hilight 1 0 \"\xe6\x97\xa5\" 5",
       "a\xe6\x97\xa5"
       "b",
       "0550"},
      // Only the first two bytes of the CJK character match: it is drawn
      // whole, in the scheme of its first byte, and "b" goes on after it.
      {"hilight 1 0 \"\xe6\x97\" 5\nhilight 1 0 \"b\" 6",
       "a\xe6\x97\xa5"
       "b",
       "0556"},
      {"hilight 1 0 \"\xa5\" 5",
       "a\xe6\x97\xa5"
       "b",
       "0000"},
  };
  for (const auto& c : cases) {
    HlScreen s;
    ASSERT_EQ(s.macro(std::string("0 hilight 1 0 \"\" \"\"\n") + c.tokens), 1) << s.d.message();
    s.ed().curBuffer()->encoding = TextEncoding::Utf8;
    s.show(std::string("{|}") + c.text + "\n");
    std::string want = c.want;
    std::erase(want, ' ');
    EXPECT_EQ(s.schemes(0), want) << c.tokens << " on " << c.text;
  }
}

TEST(HilightUtf8, ReplacementTextIsDrawnAsCharacters) {
  if constexpr (!kHasHil) GTEST_SKIP();
  HlScreen s;
  ASSERT_EQ(s.macro("0 hilight 1 0 \"\" \"\"\nhilight 1 0x40 \"->\" \"\xe2\x86\x92\" 5"), 1) << s.d.message();
  s.ed().curBuffer()->encoding = TextEncoding::Utf8;
  s.show("a->\xe6\x97\xa5{|}\n");
  EXPECT_EQ(s.row(0).substr(0, 8), "a\xe2\x86\x92\xe6\x97\xa5 ");
  EXPECT_EQ(s.schemes(0), "0500");
  EXPECT_EQ(s.d.term().cursorCol(), 4);
}

}  // namespace
}  // namespace jo::test
