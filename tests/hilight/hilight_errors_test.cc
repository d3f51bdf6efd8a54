// Malformed hilight commands: the message, a failed command and an
// unchanged table; and input that must not hang or crash the drawing.
#include <gtest/gtest.h>

#include <string>

#include "hilight_screen.hh"
#include "hilight/hilight_state.hh"

namespace jo::test {
namespace {

TEST(HilightErrors, BadTokensAreRefusedWithTheirMessage) {
  if constexpr (!kHasHil) GTEST_SKIP();
  struct {
    const char* pattern;
    const char* message;
  } cases[] = {
      {"[abc", "[Open []"},
      {"[[:vowel:]]", "[Unknown hilight class vowel]"},
      {"a*", "[Invalid zero length token]"},
      {"x?y?", "[Invalid zero length token]"},
      {"\\x00", "[Invalid \\x character]"},
      {"\\(a\\)\\2", "[Back reference out of range]"},
      {"a\\0", "[Back reference out of range]"},
      {"\\(ab\\)", "[A group \\(.\\) must enclose a single char]"},
      {"a\\)", "[Unmatched group \\)]"},
      {"a\\(", "[Bad group \\(.\\)]"},
      {"a\\(\\)", "[Bad group \\(.\\)]"},
      {"\\(a\\)\\(b\\)\\(c\\)\\(d\\)\\(e\\)\\(f\\)\\(g\\)\\(h\\)\\(i\\)\\(j\\)", "[Too many groups]"},
      {"a$b", "[End-of-line $ must be the last char]"},
      {"a\\|b", "[Hilight does not support \\|]"},
      {"\\<a", "[Hilight does not support \\<]"},
      {"a\\b", "[Hilight does not support \\b]"},
  };
  for (const auto& c : cases) {
    HlScreen s;
    ASSERT_EQ(s.macro("0 hilight 1 0 \"\" \"\"\nhilight 1 0 \"q\" 5"), 1);
    std::string quoted;
    for (const char* p = c.pattern; *p; ++p) {
      if (*p == '\\' || *p == '"') quoted += '\\';
      quoted += *p;
    }
    EXPECT_EQ(s.macro("!force hilight 1 0 \"" + quoted + "\" 5\n!if $status\n!abort\n!endif"), 1) << c.pattern;
    EXPECT_EQ(s.d.message(), c.message) << c.pattern;
    ASSERT_TRUE(s.ed().hilight.tables[1]);
    EXPECT_EQ(s.ed().hilight.tables[1]->tokens.size(), 1u) << c.pattern;
  }
}

TEST(HilightErrors, BadTablesAndSchemesChangeNothing) {
  if constexpr (!kHasHil) GTEST_SKIP();
  HlScreen s;
  struct {
    const char* line;
    const char* message;  // null: any
  } cases[] = {
      {"0 hilight 0 0 \"\" \"\"", nullptr},    // table 0
      {"0 hilight 256 0 \"\" \"\"", nullptr},  // beyond 255
      {"0 hilight 4 8 7 \"\" \"\"", nullptr},  // selector table missing
      {"0 hilight 4 0 99 \"\"", "[Invalid color-scheme index 99]"},
      {"hilight 7 0 \"x\" 5", nullptr},    // no table 7
      {"hilight 1 0x400 5 2 5", nullptr},  // To below From
      {"hilight 1 0 \"x\" 42", "[Invalid color-scheme index 42]"},
  };
  ASSERT_EQ(s.macro("0 hilight 1 0 \"\" \"\""), 1);
  for (const auto& c : cases) {
    EXPECT_EQ(s.macro(std::string("!force ") + c.line + "\n!if $status\n!abort\n!endif"), 1) << c.line;
    if (c.message) {
      EXPECT_EQ(s.d.message(), c.message) << c.line;
    }
    EXPECT_FALSE(s.ed().hilight.tables[4]) << c.line;
    EXPECT_FALSE(s.ed().hilight.tables[7]) << c.line;
    EXPECT_TRUE(s.ed().hilight.tables[1]->tokens.empty()) << c.line;
  }
  // A buffer naming a table that does not exist is drawn plain.
  s.show("{|}abc\n", 9);
  EXPECT_EQ(s.schemes(0), "000");
}

TEST(HilightErrors, LongLinesAndUnclosedBracketsStayCheap) {
  if constexpr (!kHasHil) GTEST_SKIP();
  HlScreen s(12, 60);
  ASSERT_EQ(s.macro("0 hilight 1 2 50 \"\" \"\"\nhilight 1 4 \"/\\\\*\" \"\\\\*/\" \"\" 3\n"
                    "hilight 1 1 \"[[:alpha:]]+\" 5\nhilight 1 0 \"a*b\" 6"),
            1);
  // A line of the longest length, full of near-matches.
  std::string longLine(65520, 'a');
  s.show("{|}" + longLine + "\n");
  EXPECT_EQ(s.schemes(0).substr(0, 5), "55555");
  s.d.press("C-e");
  s.update();
  EXPECT_EQ(s.win().dotOffset, 65520);
  // A bracket opened on the first of 100,000 lines and never closed.
  std::string text = "/*\n";
  for (int i = 0; i < 100000; ++i) text += "line " + std::to_string(i) + "\n";
  s.show("{|}" + text);
  const uint64_t before = s.ed().hilight.linesScanned;
  s.d.press("esc >");
  s.update();
  // Far from every known state the table's look-back decides: a bounded scan.
  EXPECT_LT(s.ed().hilight.linesScanned - before, 200u);
  EXPECT_EQ(s.win().dotLineNo, 100001);
}

}  // namespace
}  // namespace jo::test
