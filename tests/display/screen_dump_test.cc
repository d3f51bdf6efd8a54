// The in-memory screen after a fixed key sequence. The tmux case runs this
// with JO_SCREEN_DUMP set and compares the real terminal with the rows it writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "display_fixture.hh"

namespace jo::test {
namespace {

// Key tokens without blanks inside quotes, so a shell script can send them too.
constexpr const char* kDumpKeys = "\"hello\" C-x 2 C-x o \"abc\" C-x ^ \"end\" esc <";

TEST(ScreenDump, FixedKeys) {
  if constexpr (kReducedBuild) GTEST_SKIP();
  const char* keys = std::getenv("JO_SCREEN_KEYS");
  EditorDriver d(24, 80);
  ASSERT_TRUE(d.start());
  d.press(keys ? keys : kDumpKeys);
  if (!keys) {
    // Two windows on *scratch*, the lower one (current) grown by a row.
    int windows = 0;
    for (Window* w = d.ed().curFrame->windows; w; w = w->next) ++windows;
    EXPECT_EQ(windows, 2);
    EXPECT_EQ(d.ed().curWindow(), d.ed().curFrame->windows->next);
    EXPECT_EQ(d.ed().curWindow()->depth, 12);
    EXPECT_EQ(d.ed().curFrame->windows->depth, 9);
    EXPECT_EQ(d.text(), "helloabcend\n");
  }
  if (const char* path = std::getenv("JO_SCREEN_DUMP")) {
    std::ofstream out(path);
    for (int r = 0; r < 23; ++r) out << d.row(r) << "\n";  // the message line differs by start-up
  }
}

}  // namespace
}  // namespace jo::test
