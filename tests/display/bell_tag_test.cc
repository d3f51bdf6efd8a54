// Quiet mode's bell: "[BELL]" at the right end of the message line, drawn
// even when no message goes with it; the terminal bell stays silent.
#include <gtest/gtest.h>

#include "display_fixture.hh"

namespace jo::test {
namespace {

TEST(BellTag, RefusalsShowTheTagInQuietMode) {
  const struct {
    const char* keys;
    const char* what;
  } cases[] = {
      {"C-x 0", "deleting the only window"},
      {"esc x \"execute-line\" return \"!bell\" return", "!bell"},
      {"esc x \"execute-line\" return \"!abort 1\" return", "!abort n"},
  };
  for (const auto& c : cases) {
    Screen s(6, 40);
    s.numbered(3);
    s.update();
    ASSERT_TRUE(s.ed().globalModes.has(Mode::Quiet));
    const int before = s.d.term().bells();
    s.d.press(c.keys);
    std::string row = s.row(5);
    EXPECT_GE(row.size(), 6u) << c.what;
    EXPECT_EQ(row.substr(row.size() >= 6 ? row.size() - 6 : 0), "[BELL]") << c.what << "\n" << s.text();
    EXPECT_EQ(row.size(), 40u) << c.what;
    EXPECT_EQ(s.d.term().bells(), before) << c.what;
  }
}

}  // namespace
}  // namespace jo::test
