// The terminal changing size under the editor: frames, windows, the message
// line and an open prompt follow it.
#include <gtest/gtest.h>

#include <algorithm>

#include "display/frames.hh"
#include "display/message_line.hh"
#include "display_fixture.hh"
#include "input/prompt.hh"
#include "text/buffer_list.hh"

namespace jo::test {
namespace {

int windowCount(Editor& ed) {
  int n = 0;
  for (Window* w = ed.curFrame->windows; w; w = w->next) ++n;
  return n;
}

TEST(Resize, FramesAndWindowsFollowTheTerminal) {
  if constexpr (kReducedBuild) GTEST_SKIP();
  Screen s(24, 80);
  s.numbered(200, 100);
  s.run("split-window-vertically");
  s.run("split-window-vertically");
  s.d.run();
  struct {
    int rows, cols;
  } sizes[] = {{30, 100}, {10, 40}, {5, 20}, {2, 5}, {60, 200}, {500, 500}, {24, 80}};
  for (auto sz : sizes) {
    s.d.term().resize(sz.rows, sz.cols);
    s.d.run();
    Frame& fr = *s.ed().curFrame;
    const int rows = std::clamp(sz.rows, kMinFrameRows, kMaxFrameRows);
    const int cols = std::clamp(sz.cols, kMinFrameWidth, kMaxFrameWidth);
    SCOPED_TRACE(std::to_string(sz.rows) + "x" + std::to_string(sz.cols));
    EXPECT_EQ(fr.lastRow + 1, rows);
    EXPECT_EQ(fr.width, cols);
    EXPECT_EQ(tilingError(s.ed()), "");
    // The dot stays in view and the cursor on the terminal.
    Window& w = s.win();
    EXPECT_GE(w.dotLineNo, w.topLineNo);
    EXPECT_LT(w.dotLineNo, w.topLineNo + std::max<int>(w.depth, 1));
    EXPECT_LT(s.d.term().cursorRow(), sz.rows);
    if (sz.rows >= 10 && sz.cols >= 20) {
      EXPECT_EQ(s.row(s.d.term().cursorRow()).substr(0, 8), "line 101");
      EXPECT_NE(s.row(w.topRow + w.depth).find("*scratch*"), std::string::npos);
    }
  }
  EXPECT_GE(windowCount(s.ed()), 1);
}

TEST(Resize, EveryFrameFollows) {
  if constexpr (kReducedBuild) GTEST_SKIP();
  Screen s(24, 80);
  ASSERT_EQ(s.run("create-frame"), 1);
  s.d.term().resize(16, 60);
  s.d.run();
  ASSERT_EQ(s.run("next-frame"), 1);
  s.update();
  EXPECT_EQ(s.ed().curFrame->lastRow, 15);
  EXPECT_EQ(s.ed().curFrame->width, 60);
  EXPECT_EQ(tilingError(s.ed()), "");
}

TEST(Resize, PromptRedrawsAndKeepsItsAnswer) {
  Screen s(24, 80);
  s.d.keys("\"abc\"");
  s.d.term().resize(12, 50);
  s.d.keys("\"d\"");
  s.d.term().resize(12, 12);
  s.d.keys("\"efghij\" return");
  std::string answer;
  EXPECT_EQ(ml_input(s.ed(), "Say", 0, answer, 64), 1);
  EXPECT_EQ(answer, "abcdefghij");
  EXPECT_EQ(s.d.term().bells(), 0);
  EXPECT_EQ(s.row(11), "$ij");  // scrolled by half widths on the narrow line
}

TEST(Resize, ShrinkingAwayTheCompletionListWindow) {
  if constexpr (kReducedBuild) GTEST_SKIP();
  Screen s(24, 80);
  // Two completions list the candidates in a window of their own; the
  // terminal then shrinks so far that the list window has to go.
  s.d.keys("\"fo\" tab tab");
  s.d.term().resize(4, 40);
  s.d.keys("\"word\" return");
  std::string answer;
  EXPECT_EQ(ml_input(s.ed(), "Command", 0x02, answer, 64), 1);
  EXPECT_EQ(answer, "forward-word");
  EXPECT_EQ(findBuffer(s.ed(), "*complete*", 0), nullptr);
  EXPECT_EQ(windowCount(s.ed()), 1);
  EXPECT_EQ(tilingError(s.ed()), "");
}

}  // namespace
}  // namespace jo::test
