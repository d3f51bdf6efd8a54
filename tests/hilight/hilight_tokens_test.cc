// Hilight tables: what each kind of token colours on screen, state carried
// from line to line, and the table's position rules.
#include <gtest/gtest.h>

#include "hilight_screen.hh"

namespace jo::test {
namespace {

// One table 1 (default scheme 0) with the given token lines.
void table(HlScreen& s, const std::string& flags, const std::string& tokens) {
  ASSERT_EQ(s.macro("0 hilight 1 " + flags + " \"\" \"\"\n" + tokens), 1) << s.d.message();
}

TEST(HilightTokens, WhatEachTokenColours) {
  if constexpr (!kHasHil) GTEST_SKIP();
  struct {
    const char* flags;
    const char* tokens;
    const char* text;
    const char* want;  // scheme numbers of row 0's cells
  } cases[] = {
      // Whole words: "if" is not coloured inside "elif".
      {"0", "hilight 1 1 \"if\" 5", "if elif x", "550000000"},
      // Start of line: "^#" only in column 0; 0x20 also after blanks.
      {"0", "hilight 1 0x102 \"^#\" 3", "# a", "333"},
      {"0", "hilight 1 0x102 \"^#\" 3", "  # a", "00000"},
      {"0", "hilight 1 0x22 \"#\" 3", "  # a", "00333"},
      {"0", "hilight 1 0x22 \"#\" 3", "a # b", "00000"},
      // A case-insensitive table matches either case.
      {"1", "hilight 1 1 \"begin\" 5", "BEGIN begin Begin", "55555055555055555"},
      // The coloured part between \{ and \}: foo of foobar only.
      {"0", "hilight 1 0 \"\\\\{foo\\\\}bar\" 5", "foobar foobaz", "5550000000000"},
      // Rest of the line; with 0x10 the 0x10 tokens still show inside it.
      {"0", "hilight 1 2 \"//\" 3\nhilight 1 0 \"x\" 5", "a // x", "003333"},
      {"0", "hilight 1 0x12 \"#\" 3\nhilight 1 0x10 \"x\" 5\nhilight 1 0 \"y\" 6", "# x y", "33533"},
      // A bracket with an ignore character, and classes with repeats.
      {"0", "hilight 1 4 \"\\\"\" \"\\\"\" \"\\\\\" 4", "a \"b\\\"c\" d", "0044444400"},
      {"0", "hilight 1 1 \"[[:digit:]]+\" 6\nhilight 1 1 \"0x\\\\h+\" 6", "x1 12 0x1f", "0006606666"},
      {"0", "hilight 1 0 \"\\\\d+\\\\.\\\\d*\" 6", "a 3.14 5", "00666600"},
      // Back references: the quote that opened closes.
      {"0", "hilight 1 0 \"\\\\([\\\"']\\\\)[^\\\"']*\\\\1\" 4", "'ab' \"c\" 'd\"", "444404440000"},
      // A column range colours its columns whatever the tokens say.
      {"0", "hilight 1 0x400 2 4 7\nhilight 1 0 \"a\" 5", "aaaaaa", "557775"},
      // End of line: the token matches only at the line's end.
      {"0", "hilight 1 0 \"\\\\s+$\" 9", "ab  ", "0099"},
  };
  for (const auto& c : cases) {
    HlScreen s;
    table(s, c.flags, c.tokens);
    s.show(std::string("{|}") + c.text + "\n");
    EXPECT_EQ(s.schemes(0), c.want) << c.tokens << " on " << c.text;
  }
}

TEST(HilightTokens, BracketsAndContinuationsCarryOverLines) {
  if constexpr (!kHasHil) GTEST_SKIP();
  HlScreen s;
  table(s, "0", "hilight 1 4 \"/\\\\*\" \"\\\\*/\" \"\" 3\nhilight 1 0x0a \"#\" \"\\\\\" 7\nhilight 1 1 \"int\" 5");
  s.show("a /* b\nint c\nd */ int\n#x \\\nint\nint\n{|}");
  EXPECT_EQ(s.schemes(0), "003333");
  EXPECT_EQ(s.schemes(1), "33333");
  EXPECT_EQ(s.schemes(2), "33330555");
  EXPECT_EQ(s.schemes(3), "7777");
  EXPECT_EQ(s.schemes(4), "777");
  EXPECT_EQ(s.schemes(5), "555");
  // Taking the opener away redraws the rows that followed it.
  s.moveDot(0, 2);
  s.d.press("C-d C-d");
  s.update();
  EXPECT_EQ(s.schemes(0), "0000");
  EXPECT_EQ(s.schemes(1), "55500");
  EXPECT_EQ(s.schemes(2), "00000555");
}

TEST(HilightTokens, ReplacementsChangeTheShownTextAndTheCursorColumn) {
  if constexpr (!kHasHil) GTEST_SKIP();
  HlScreen s;
  table(s, "0", "hilight 1 0x40 \"->\" \">>>\" 5");
  s.show("a->b{|}\n");
  EXPECT_EQ(s.row(0).substr(0, 6), "a>>>b ");
  EXPECT_EQ(s.schemes(0), "05550");
  EXPECT_EQ(s.d.term().cursorCol(), 5);
}

TEST(HilightTokens, BranchesSwitchTables) {
  if constexpr (!kHasHil) GTEST_SKIP();
  HlScreen s;
  // Table 2 is in force after "<<" until ">>"; table 3 only to the line's end.
  ASSERT_EQ(s.macro("0 hilight 2 0 \"\" \"\"\n0 hilight 3 0 \"\" \"\"\n"), 1);
  table(s, "0",
        "hilight 1 0x80 \"<<\" 2 5\nhilight 2 0x80 \">>\" 0 5\nhilight 2 0 \"x\" 6\n"
        "hilight 1 0x1080 \"!\" 3 5\nhilight 3 0 \"x\" 7\nhilight 1 0 \"x\" 4");
  s.show("x<<x\nx>>x\n!x\nx{|}\n");
  EXPECT_EQ(s.schemes(0), "4556");
  EXPECT_EQ(s.schemes(1), "6554");
  EXPECT_EQ(s.schemes(2), "57");
  EXPECT_EQ(s.schemes(3), "4");
}

}  // namespace
}  // namespace jo::test
