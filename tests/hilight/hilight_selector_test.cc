// The selector of a hilight table: far into a file, the lines above the
// window's top say which table is in force there.
#include <gtest/gtest.h>

#include <string>

#include "hilight_screen.hh"

namespace jo::test {
namespace {

// Table 1 colours "y", table 2 colours "x"; "<s>" switches to table 2 and
// "</s>" back. With flag 0x08 the rule table 5 holds the same switches.
void tables(HlScreen& s, bool selector) {
  ASSERT_EQ(s.macro("0 indent 5 0 10\nindent 5 \"t\" \"<s>\" 2\nindent 5 \"t\" \"</s>\" 1\n" +
                    std::string(selector ? "0 hilight 1 0x08 5 \"\" \"\"\n" : "0 hilight 1 0 \"\" \"\"\n") +
                    "hilight 1 0x80 \"<s>\" 2 3\nhilight 1 0 \"y\" 4\n"
                    "0 hilight 2 0 \"\" \"\"\nhilight 2 0x80 \"</s>\" 0 3\nhilight 2 0 \"x\" 5"),
            1)
      << s.d.message();
}

// Rows that show the text "x" or "y": their scheme.
std::string shown(HlScreen& s) {
  std::string out;
  for (int r = 0; r < 6; ++r) {
    const std::string t = s.d.row(r);
    if (t[0] == 'x' || t[0] == 'y') out += std::string(1, t[0]) + s.schemes(r) + " ";
  }
  return out;
}

TEST(HilightSelector, FarDownTheLinesAboveTheTopPickTheTable) {
  if constexpr (!kHasHil) GTEST_SKIP();
  // 30,000 lines of "a", then 20 lines in the switched table and 20 lines
  // switched back; the window's top falls inside one of them.
  std::string text;
  for (int i = 0; i < 30000; ++i) text += "a\n";
  text += "<s>\n";
  for (int i = 0; i < 20; ++i) text += "x\n";
  text += "</s>\n";
  for (int i = 0; i < 20; ++i) text += "y\n";
  struct {
    bool selector;
    int line;  // goto-line target: a row inside a part
    const char* want;
  } cases[] = {
      // Without a selector, a jump this far starts in the buffer's table.
      {false, 30012, "x0 x0 x0 x0 x0 x0 "},
      {true, 30012, "x5 x5 x5 x5 x5 x5 "},
      {true, 30032, "y4 y4 y4 y4 y4 y4 "},
  };
  for (const auto& c : cases) {
    HlScreen s;
    tables(s, c.selector);
    s.show(text + "{|}");
    ASSERT_EQ(s.macro(std::to_string(c.line) + " goto-line\n0 recenter"), 1) << s.d.message();
    s.update();
    EXPECT_EQ(shown(s), c.want) << c.selector << " " << c.line;
  }
}

}  // namespace
}  // namespace jo::test
