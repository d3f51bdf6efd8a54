// What the screen shows after a replacement ran through the whole buffer:
// the window follows the dot, and typing lands where the cursor is drawn.
#include <gtest/gtest.h>

#include "display_fixture.hh"

namespace jo::test {
namespace {

TEST(ReplaceScreen, ReplaceAllReframesOnTheDotAndTypingShowsThere) {
  const struct {
    const char* keys;
  } cases[] = {
      {"esc % \"foo\" return \"bar\" return !"},  // query-replace answered "all"
      {"esc r \"foo\" return \"bar\" return"},    // replace-string
  };
  for (const auto& c : cases) {
    Screen s(24, 80);  // a 22-row window over 80 lines
    std::string t;
    for (int i = 1; i <= 80; ++i) t += (i == 1 ? "{|}foo line " : "foo line ") + std::to_string(i) + "\n";
    s.d.setText(t);
    s.update();
    s.d.press(c.keys);
    EXPECT_EQ(s.d.message(), "80 substitutions") << c.keys;
    s.d.press("\"XYZ\"");
    // The dot is after the last "bar": the window shows it and the cursor is on it.
    const VirtualTerminal& term = s.d.term();
    ASSERT_LT(term.cursorRow(), 22) << c.keys << "\n" << s.text();
    EXPECT_EQ(s.row(term.cursorRow()).substr(0, 14), "barXYZ line 80") << c.keys << "\n" << s.text();
    EXPECT_EQ(term.cursorCol(), 6) << c.keys;
    EXPECT_NE(s.row(22).find(" 80 "), std::string::npos) << "mode line line number: " << s.row(22);
  }
}

}  // namespace
}  // namespace jo::test
