// Window arithmetic: splitting, deleting, resizing, scrolling; frames.
#include <gtest/gtest.h>

#include <algorithm>

#include "display/display_state.hh"
#include "display/windows.hh"
#include "display_fixture.hh"
#include "input/input_state.hh"

namespace jo::test {
namespace {

// Runs window, frame, position and mouse commands by name on a screen of a fixed size, then
// compares the resulting layout with numbers worked out by hand. A command's return value is
// checked along with the geometry: 1 for done, 0 for refused, and -1 when scrolling is already at
// an end. A frame's windows form a linked list starting at its first window, and a window's total
// height counts its text rows plus one mode line. Below the windows one row is left for messages,
// so a 24-row screen shares out 23. The last test replaces hand-picked cases with a long
// pseudo-random walk and checks the tiling after each command.
int windowCount(Editor& ed) {
  int n = 0;
  for (Window* w = ed.curFrame->windows; w; w = w->next) ++n;
  return n;
}

TEST(Windows, SplitArithmetic) {
  if constexpr (kReducedBuild) GTEST_SKIP();
  Screen s(6, 40);  // one window of 4 text rows
  s.run("change-frame-depth", 1, -1);  // 3 text rows
  ASSERT_EQ(s.win().depth, 3);
  // The window has 3 text rows and a mode line, 4 in total, so each half gets 2: one text row and
  // its own mode line. That puts the lower window at row 2 and leaves nothing to split next time.
  EXPECT_EQ(s.run("split-window-vertically"), 1);
  Window* upper = s.ed().curFrame->windows;
  ASSERT_EQ(windowCount(s.ed()), 2);
  EXPECT_EQ(upper->depth, 1);
  EXPECT_EQ(upper->next->depth, 1);
  EXPECT_EQ(upper->next->topRow, 2);
  EXPECT_EQ(s.run("split-window-vertically"), 0);
  EXPECT_EQ(s.d.message(), "Cannot split a 1 line window");
}

TEST(Windows, SplitLimitAndDeleteGivesRowsBack) {
  Screen s(400, 40);
  while (windowCount(s.ed()) < kMaxWindows) {
    // Splitting halves the current window, so splitting the same one again and again would reach
    // one line long before the limit. Taking the largest each time spreads the 399 rows to about 6
    // per window, so the refusal below comes from the count and not from the depth.
    Window* largest = s.ed().curFrame->windows;
    for (Window* w = largest; w; w = w->next)
      if (w->depth > largest->depth) largest = w;
    make_current(s.ed(), *largest);
    ASSERT_EQ(s.run("split-window-vertically"), 1);
  }
  Window* largest = s.ed().curFrame->windows;
  for (Window* w = largest; w; w = w->next)
    if (w->depth > largest->depth) largest = w;
  make_current(s.ed(), *largest);
  EXPECT_EQ(s.run("split-window-vertically"), 0);
  EXPECT_EQ(s.d.message(), "Cannot create more than 64 windows");

  Screen t(24, 80);
  t.run("split-window-vertically");
  Window* upper = t.ed().curFrame->windows;
  Window* lower = upper->next;
  // Added up before the deletion, because the lower window and its mode line are gone afterwards.
  // The upper one takes over both shares, 23 rows, of which 22 are text.
  int total = upper->view.totalHeight + lower->view.totalHeight;
  make_current(t.ed(), *lower);
  EXPECT_EQ(t.run("delete-window"), 1);
  EXPECT_EQ(t.ed().curWindow(), upper);
  EXPECT_EQ(upper->view.totalHeight, total);
  EXPECT_EQ(upper->depth, total - 1);
  EXPECT_EQ(t.run("delete-window"), 0);  // the only window
}

TEST(Windows, ChangeDepthNeedsRoomBelow) {
  Screen s(8, 40);  // 6 text rows + mode line = total 7
  // With argument 1 the upper half stays current, so the depth changes below act on it: it has 3
  // of the 7 rows, the lower window 4.
  s.run("split-window-vertically", 1, 1);
  Window* upper = s.ed().curFrame->windows;
  Window* lower = upper->next;
  ASSERT_EQ(lower->view.totalHeight, 4);
  // Three more rows would leave the lower window a single row, not enough for a text row and a
  // mode line. Two more leave it exactly 2, the least it can have. A refused change must leave
  // both windows as they were.
  EXPECT_EQ(s.run("change-window-depth", 1, 3), 0);
  EXPECT_EQ(s.d.message(), "[Impossible change]");
  EXPECT_EQ(lower->view.totalHeight, 4);
  EXPECT_EQ(s.run("change-window-depth", 1, 2), 1);
  EXPECT_EQ(lower->view.totalHeight, 2);
  EXPECT_EQ(lower->topRow, upper->topRow + upper->view.totalHeight);
  s.run("delete-other-windows");
  EXPECT_EQ(s.run("change-window-depth", 1, 1), 0);
  EXPECT_EQ(s.d.message(), "[Only one vertical window]");
}

TEST(Windows, HorizontalSplitAndWidth) {
  if constexpr (kReducedBuild) GTEST_SKIP();
  Screen s(8, 40);
  EXPECT_EQ(s.run("split-window-horizontally"), 1);
  Window* left = s.ed().curFrame->windows;
  Window* right = left->next;
  EXPECT_EQ(left->view.totalWidth, 20);
  EXPECT_EQ(right->leftCol, 20);
  EXPECT_EQ(s.run("change-window-width", 1, 4), 1);
  EXPECT_EQ(left->view.totalWidth, 24);
  EXPECT_EQ(right->view.totalWidth, 16);
  // The right window has 16 columns, and giving up 12 would leave it 4, which is refused. The
  // earlier change by 4 went through, from 20 and 20 to 24 and 16.
  EXPECT_EQ(s.run("change-window-width", 1, 12), 0);
  s.run("resize-all-windows");
  EXPECT_EQ(left->view.totalWidth, 20);
}

TEST(Windows, ScrollingStopsAtTheEnds) {
  Screen s(12, 40);
  s.numbered(30);
  EXPECT_EQ(s.run("scroll-up"), -1);
  EXPECT_EQ(s.d.message(), "[top of buffer]");
  // 12 rows less the message and mode lines show 10 lines. Without an argument the window moves by
  // 9, so one line of the old view stays visible.
  EXPECT_EQ(s.run("scroll-down"), 1);
  EXPECT_EQ(s.win().topLineNo, 9);
  EXPECT_EQ(s.win().dotLineNo, 9);  // pulled into view
  EXPECT_EQ(s.run("scroll-down", 1, 100), 1);
  EXPECT_EQ(s.win().topLineNo, 29);
  EXPECT_EQ(s.run("scroll-down"), -1);
  EXPECT_EQ(s.d.message(), "[end of buffer]");
  EXPECT_EQ(s.run("scroll-up", 1, 5), 1);
  EXPECT_EQ(s.win().topLineNo, 24);
}

TEST(Windows, NextWindowAndPopups) {
  Screen s(24, 80);
  s.run("split-window-vertically");
  Window* first = s.ed().curFrame->windows;
  EXPECT_EQ(s.ed().curWindow(), first);
  EXPECT_EQ(s.run("next-window"), 1);
  EXPECT_EQ(s.ed().curWindow(), first->next);
  EXPECT_EQ(s.run("next-window", 1, 0), 0);  // no wrap at the end
  EXPECT_EQ(s.run("previous-window"), 1);
  Buffer* list = newBufferForTest(s.ed(), "*list*");
  // Another window exists, so it is reused for the buffer and the current window does not change.
  Window* w = popupWindowFor(s.ed(), *list, 0);
  EXPECT_EQ(w, first->next);
  EXPECT_EQ(s.ed().curWindow(), first);
  s.run("delete-other-windows");
  w = popupWindowFor(s.ed(), *list, 0x100);  // no other window: split
  EXPECT_EQ(windowCount(s.ed()), 2);
  EXPECT_EQ(s.ed().curWindow(), w);
}

TEST(Frames, SizeLimitsAndCycling) {
  if constexpr (kReducedBuild) GTEST_SKIP();
  Screen s(25, 80);
  EXPECT_EQ(s.run("change-frame-depth", 1, -100), 0);
  EXPECT_EQ(s.d.message(), "[Screen depth -75 out of range]");
  // 80 - 72 = 8 is the narrowest width accepted; one column less is refused.
  EXPECT_EQ(s.run("change-frame-width", 1, -72), 1);
  EXPECT_EQ(s.ed().curFrame->width, 8);
  EXPECT_EQ(s.run("change-frame-width", 1, -1), 0);
  // Read from the log because the frame is now 8 columns wide and the message has 27 characters.
  // The log keeps the text without the brackets.
  EXPECT_EQ(s.ed().display.messageLog.back(), "Screen width 7 out of range");
  s.run("change-frame-width", 1, 72);
  EXPECT_EQ(s.run("delete-frame"), 0);
  EXPECT_EQ(s.d.message(), "[Last frame]");
  Frame* first = s.ed().curFrame;
  EXPECT_EQ(s.run("create-frame"), 1);
  Frame* second = s.ed().curFrame;
  EXPECT_NE(first, second);
  EXPECT_EQ(s.ed().curBuffer(), first->curBuffer);
  EXPECT_EQ(s.run("next-frame"), 1);
  EXPECT_EQ(s.ed().curFrame, first);
  EXPECT_EQ(s.run("next-frame"), 1);
  EXPECT_EQ(s.ed().curFrame, second);
  EXPECT_EQ(s.run("delete-frame"), 1);
  EXPECT_EQ(s.ed().curFrame, first);
}

TEST(Frames, FollowTheTerminalSize) {
  Screen s(24, 80);
  s.run("split-window-vertically");
  s.d.term().resize(30, 100);
  // Lets the editor handle the resize. Of the 30 rows the last, row 29, is for messages, so the
  // two windows together must fill 29.
  s.d.run();
  EXPECT_EQ(s.ed().curFrame->lastRow, 29);
  EXPECT_EQ(s.ed().curFrame->width, 100);
  Window* a = s.ed().curFrame->windows;
  EXPECT_EQ(a->view.totalHeight + a->next->view.totalHeight, 29);
  EXPECT_EQ(a->view.totalWidth, 100);
  EXPECT_EQ(s.row(29).size() <= 100, true);
}

}  // namespace
}  // namespace jo::test

namespace jo::test {
namespace {

TEST(Positions, GotoPicksTheWindowCoveringTheOldPlace) {
  if constexpr (kReducedBuild) GTEST_SKIP();
  Screen s(24, 80);
  s.numbered(40, 5);
  EXPECT_EQ(s.run("goto-position"), 0);
  EXPECT_EQ(s.d.message(), "[No positions set]");
  s.run("split-window-vertically", 1, 1);
  // The id is copied as a number, since the window itself is about to be deleted.
  const uint32_t upperId = s.ed().curFrame->windows->id;
  s.moveDot(7, 2);
  s.d.keys("a");
  ASSERT_EQ(s.run("set-position"), 1);
  s.run("delete-window");  // the upper window goes
  s.run("split-window-vertically", 1, 2);  // keeps the lower part current
  Window* newUpper = s.ed().curFrame->windows;
  ASSERT_NE(newUpper->id, upperId);
  ASSERT_NE(s.ed().curWindow(), newUpper);
  s.moveDot(30);
  s.d.keys("b");
  EXPECT_EQ(s.run("goto-position"), 0);
  EXPECT_EQ(s.d.message(), "[Valid positions:a]");
  s.d.keys("a");
  EXPECT_EQ(s.run("goto-position"), 1);
  EXPECT_EQ(s.ed().curWindow(), newUpper);
  EXPECT_EQ(s.win().dotLineNo, 7);
  EXPECT_EQ(s.win().dotOffset, 2);
}

TEST(Mouse, CursorToMouseMovesTheDotAndReportsThePlace) {
  if constexpr (kReducedBuild) GTEST_SKIP();
  Screen s(24, 80);
  s.numbered(40);
  s.run("split-window-vertically", 1, 1);
  s.update();
  Window* lower = s.ed().curFrame->windows->next;
  struct {
    int x, y, pos;
  } cases[] = {{3, 23, 1}, {5, lower->topRow + lower->depth, 2}, {79, 0, 4}, {79, 1, 5}};
  for (auto c : cases) {
    s.ed().input.mouseX = c.x;
    s.ed().input.mouseY = c.y;
    s.run("set-cursor-to-mouse");
    EXPECT_EQ(s.ed().display.mousePos, c.pos) << c.x << "," << c.y;
  }
  s.ed().input.mouseX = 4;
  s.ed().input.mouseY = lower->topRow + 2;
  EXPECT_EQ(s.run("set-cursor-to-mouse"), 1);
  EXPECT_EQ(s.ed().curWindow(), lower);
  EXPECT_EQ(s.win().dotLineNo, lower->topLineNo + 2);
  EXPECT_EQ(s.win().dotOffset, 4);
}

}  // namespace
}  // namespace jo::test

namespace jo::test {
namespace {

TEST(Windows, CommandsKeepTheTiling) {
  if constexpr (kReducedBuild) GTEST_SKIP();
  Screen s(30, 90);
  s.numbered(200, 50);
  const char* cmds[] = {"split-window-vertically", "split-window-horizontally", "delete-window", "next-window",
                        "change-window-depth", "change-window-width", "delete-other-windows", "resize-all-windows",
                        "change-frame-depth", "change-frame-width", "scroll-down", "scroll-up", "previous-window"};
  // A fixed seed makes each run take the same walk, so a failing step can be repeated. The low
  // bits of such a generator repeat after short cycles, hence the shift by 16.
  unsigned seed = 12345;
  auto rnd = [&](int n) {
    seed = seed * 1103515245 + 12345;
    return static_cast<int>((seed >> 16) % n);
  };
  int most = 0;
  for (int step = 0; step < 600; ++step) {
    // The 13 must equal the number of entries in cmds.
    const char* c = cmds[rnd(13)];
    int f = rnd(2), n = rnd(9) - 4;
    if (std::string(c).rfind("change-frame", 0) == 0) f = 1, n = rnd(21) - 10;
    if (std::string(c) == "change-window-depth" || std::string(c) == "change-window-width") f = 1;
    // The result is ignored: many steps are refused, for lack of room for example, and the tiling
    // must hold after those too.
    s.run(c, f, n);
    s.update();
    ASSERT_EQ(tilingError(s.ed()), "") << "step " << step << " " << c << " " << f << " " << n;
    most = std::max(most, windowCount(s.ed()));
  }
  // Guards against a walk that passes only because nearly everything was refused.
  EXPECT_GE(most, 4);  // the walk did reach real layouts
}

}  // namespace
}  // namespace jo::test
