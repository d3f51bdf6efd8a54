// The screen update: reframing, horizontal scrolling, rendering, the mode
// line and its redraw mask, update control and the message line.
#include <gtest/gtest.h>

#include "core/build_options.hh"
#include "display/display_state.hh"
#include "display/message_line.hh"
#include "display_fixture.hh"
#include "input/bindings.hh"
#include "input/input_state.hh"
#include "macro/variables.hh"

namespace jo::test {
namespace {

TEST(ScreenUpdate, StartScreenGrid) {
  if constexpr (kReducedBuild) GTEST_SKIP();
  // Six rows give four of text, the mode line and the message line. The last column of the text
  // rows is the scroll bar.
  Screen s(6, 30);
  // The tab fills columns 0 to 7, so t lands in column 8 and the dot after it in 9. \x01 takes two
  // cells as ^A, while \x85 takes one and is written as it is.
  s.d.setText("one\n\tt{|}ab\x01\x85\n");
  s.update();
  // The second block has one letter for each cell, and the legend below it gives that letter's
  // colours. This is how the blank bar cell in the third row is told from plain text.
  EXPECT_EQ(screenGrid(s.d.term()),
            "|one                          =|\n"
            "|        tab^A\x85               ^|\n"
            "|                              |\n"
            "|                             v|\n"
            "||== jo (AaBEMTU) = 2 *scratch*|\n"
            "|[Failed to load file jo][BELL]|\n"
            "|AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA|\n"
            "|AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA|\n"
            "|AAAAAAAAAAAAAAAAAAAAAAAAAAAAAB|\n"
            "|AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA|\n"
            "|AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA|\n"
            "|AAAAAAAAAAAAAAAAAAAAAAAABBBBBB|\n"  // quiet mode's bell tag, inverted
            "A = 15/0\n"
            "B = 0/15\n"
            "cursor 1,9\n");
}

TEST(ScreenUpdate, ReframesToTheMiddleAndRecenters) {
  Screen s(12, 40);  // a 10-row window
  s.numbered(50);
  s.update();
  ASSERT_EQ(s.win().depth, 10);
  s.moveDot(11);  // two below the last visible row
  s.update();
  EXPECT_EQ(s.win().topLineNo, 6);
  EXPECT_EQ(s.d.term().cursorRow(), 5);
  EXPECT_EQ(s.row(5).substr(0, 7), "line 12");

  struct {
    // A positive n counts rows from the top, so 3 is row 2; a negative one counts from the bottom,
    // so -1 is row 9. With f at 0 the n is ignored and the dot goes to the middle.
    int f, n, row;
  } cases[] = {{1, -1, 9}, {1, 1, 0}, {1, 3, 2}, {0, 1, 5}};
  for (auto c : cases) {
    s.moveDot(20);
    s.run("recenter", c.f, c.n);
    s.update();
    EXPECT_EQ(s.win().dotLineNo - s.win().topLineNo, c.row) << c.f << " " << c.n;
    EXPECT_EQ(s.row(c.row).substr(0, 7), "line 21");
  }
  // A visible dot does not move the view.
  s.moveDot(s.win().topLineNo + 1);
  int top = s.win().topLineNo;
  s.update();
  EXPECT_EQ(s.win().topLineNo, top);
}

TEST(ScreenUpdate, HorizontalScrollOfTheDotLine) {
  Screen s(6, 21);  // text width 20 beside a one-column bar: margin 3
  s.d.setText(std::string(60, 'x') + "\nshort\n");
  ASSERT_EQ(s.win().width, 20);
  s.moveDot(0, 25);
  s.update();
  // Column 25 does not fit in 20 columns. With 17 scrolled off, the cursor is drawn at column 8.
  EXPECT_EQ(s.win().lineScroll, 17);
  EXPECT_EQ(s.d.term().cursorCol(), 25 - 17);
  EXPECT_EQ(s.row(0).substr(0, 1), "$");  // left truncation marker
  EXPECT_EQ(s.row(1).substr(0, 5), "short");  // other rows keep the window scroll
  s.moveDot(0, 2);
  s.update();
  EXPECT_EQ(s.win().lineScroll, 0);
  // Back at scroll 0 the line runs on past the right edge, so the marker takes the last text
  // column, 19; column 20 is the bar.
  EXPECT_EQ(s.row(0).substr(19, 1), "$");  // right truncation marker
}

TEST(ScreenUpdate, ScrollMethodTwoMovesEveryRow) {
  Screen s(6, 21);
  // The X stands at column 30 of the second line, so finding it at 30 - o proves that this row
  // moved by the same amount as the dot's row.
  s.d.setText(std::string(40, 'a') + "\n" + std::string(30, 'b') + "X\n");
  s.ed().display.scroll = 2;
  s.moveDot(0, 30);
  s.update();
  int o = s.win().lineScroll;
  ASSERT_GT(o, 0);
  EXPECT_EQ(s.win().scroll, o);
  EXPECT_EQ(s.row(1)[30 - o], 'X');
  // The default method keeps other rows unscrolled.
  s.ed().display.scroll = 1;
  s.moveDot(1, 2);
  s.update();
  // The shared scroll left by method 2 has to be taken back, or the rows would stay shifted after
  // the switch.
  EXPECT_EQ(s.win().scroll, 0);
  EXPECT_EQ(s.row(1).substr(0, 3), "bbb");
}

TEST(ScreenUpdate, ModeLineRedrawMask) {
  Screen s(6, 40);
  s.numbered(5);
  // A format showing the dot's line or column goes stale when the dot moves, so it must be redrawn
  // then. One with only the buffer name need not be.
  struct {
    const char* format;
    bool redrawnOnMove;
  } cases[] = {{"%b", false}, {"%b %l", true}, {"%b %c", true}};
  for (auto c : cases) {
    s.ed().display.modeLine = c.format;
    s.win().buffer->name = "*scratch*";
    // Forces a full redraw, so that each case starts with the old name on the screen.
    s.ed().display.garbage = true;
    s.update();
    s.win().buffer->name = "*renamed*";  // unflagged: only a redraw shows it
    s.moveDot(2, 1);
    s.update();
    EXPECT_EQ(s.row(4).find("*renamed*") != std::string::npos, c.redrawnOnMove) << c.format;
    // The dot goes back to the start, so that the next case's move changes both line and column
    // again.
    s.moveDot(0, 0);
  }
}

TEST(ScreenUpdate, ModeLineCodes) {
  Screen s(6, 60);
  s.numbered(3, 1);
  Buffer& bp = *s.win().buffer;
  bp.modes.set(Mode::Edit);
  s.ed().display.modeLine = "%u%b %l/%n c%c %% %q%r";
  s.moveDot(1, 3);
  s.update();
  // The * of an edited buffer comes from %u in front of the name and shows again in the last
  // column. %n counts 4 lines for 3 numbered ones, and the unknown code %q leaves its letter. The
  // format fills 23 columns, then 36 of fill and the last one make 60.
  EXPECT_EQ(s.row(4), "**scratch* 2/4 c3 % q==" + std::string(59 - 23, '=') + "*");
  bp.modes.clear(Mode::Edit);
  bp.modes.set(Mode::View);
  bp.fileName = "/a/very/long/directory/name/file.txt";
  s.ed().display.modeLine = "%u %b %f";
  bp.name = "file.txt";
  s.ed().display.garbage = true;
  s.update();
  // A view-mode buffer gets % as its mark. The 36-character path fits in the row, so it is not
  // cut.
  EXPECT_EQ(s.row(4).substr(0, 48), "% file.txt /a/very/long/directory/name/file.txt=");
}

TEST(ScreenUpdate, UpdateCounterSkipsUpdates) {
  Screen s(6, 40);
  s.numbered(3);
  s.update();
  // An argument of -2 makes the next two updates do nothing; the third one draws again.
  s.run("screen-update", 1, -2);
  s.d.setText("changed\n");
  update_screen(s.ed(), false);
  update_screen(s.ed(), false);
  EXPECT_EQ(s.row(0), "line 1                                 =");
  update_screen(s.ed(), false);
  EXPECT_EQ(s.row(0).substr(0, 7), "changed");
}

TEST(ScreenUpdate, WritesOnlyChangedCells) {
  Screen s(12, 40);
  s.numbered(50);
  s.update();
  int before = s.d.term().cellsWritten();
  s.moveDot(1, 2);  // only the line number on the mode line changes
  s.update();
  // The line number goes from 1 to 2, a single digit. Moving the cursor writes no cell.
  EXPECT_EQ(s.d.term().cellsWritten() - before, 1);
}

TEST(MessageLine, LongMessagesKeepTheirTail) {
  Screen s(6, 20);
  std::string longText = "0123456789abcdefghijKLMNO";
  mlWrite(s.ed(), 0, "%s", longText.c_str());
  // The text has 25 characters for 20 columns, so the first five go. With "ab " in front eight go,
  // and the same tail is left.
  EXPECT_EQ(s.row(5), "56789abcdefghijKLMNO");
  mlWrite(s.ed(), 0, "ab %s", longText.c_str());
  EXPECT_EQ(s.row(5), "56789abcdefghijKLMNO");
  // Hexadecimal comes out in capitals, and 8 is 10 in octal. The unknown %z prints its letter and
  // takes no argument.
  mlWrite(s.ed(), 0, "%d-%x-%o-%c-%z%%", 42, 255, 8, 'q');
  EXPECT_EQ(s.row(5), "42-FF-10-q-z%");
  // The return value follows the flag, 0 for an error and -1 for an abort, so a command can pass
  // it on as its own result.
  EXPECT_EQ(mlWrite(s.ed(), ML_ERROR, "bad"), 0);
  EXPECT_EQ(mlWrite(s.ed(), ML_ABORT, "worse"), -1);
}

TEST(MessageLine, PromptComesBackAfterAMessage) {
  Screen s(6, 40);
  s.update();
  // The cursor column is 14 because "Find file: abc" has 14 characters, so it stands right after
  // the text.
  mlShowPrompt(s.ed(), "Find file: abc", 14);
  EXPECT_EQ(s.d.term().cursorRow(), 5);
  mlWrite(s.ed(), 0, "[Interrupting]");
  EXPECT_EQ(s.row(5), "[Interrupting]");
  EXPECT_NE(s.d.term().cursorRow(), 5);
  // While a prompt is open, erasing a message brings back the prompt and its cursor. Once
  // mlEndPrompt has run, the same call leaves the line blank.
  mlErase(s.ed(), 0);
  EXPECT_EQ(s.row(5), "Find file: abc");
  EXPECT_EQ(s.d.term().cursorRow(), 5);
  EXPECT_EQ(s.d.term().cursorCol(), 14);
  mlEndPrompt(s.ed());
  mlErase(s.ed(), 0);
  EXPECT_EQ(s.row(5), "");
}

TEST(MessageLine, PauseWaitsForPauseTimeOrAKey) {
  Screen s(6, 40);
  int64_t t0 = s.d.term().nowMs();
  mlWrite(s.ed(), ML_PAUSE, "Wait");
  // Time is read from the terminal's own clock, which the wait moves on by 2000 ms. With a key
  // waiting it does not move at all.
  EXPECT_EQ(s.d.term().nowMs() - t0, 2000);
  s.d.keys("x");
  t0 = s.d.term().nowMs();
  mlWrite(s.ed(), ML_PAUSE, "Wait");
  EXPECT_EQ(s.d.term().nowMs(), t0);
  EXPECT_EQ(s.ed().input.queue.size() + s.d.term().pendingEvents(), 1u);  // the key is kept
}

TEST(MessageLine, AnyKeyWaitsAndErases) {
  Screen s(6, 40);
  s.d.keys("x");
  mlWrite(s.ed(), ML_ANYKEY, "Look");
  // Unlike the pause, this wait uses up the key that ends it.
  EXPECT_EQ(s.ed().input.queue.size(), 0u);
  EXPECT_EQ(s.row(5), "");
}

TEST(ScreenPoke, PokesAndRestoresOnUpdate) {
  if constexpr (kReducedBuild) GTEST_SKIP();
  Screen s(6, 40);
  s.numbered(3);
  s.update();
  // The four answers feed the command's prompts in turn. Row 1 and column -2 put "ab" off the left
  // edge, so \x7f lands in column 0, shown as a dot, and "xyz" after it covers "ine".
  s.d.keys("\"1\" return \"-2\" return \"0\" return \"ab\x7fxyz\" return");
  EXPECT_EQ(s.run("screen-poke"), 1);
  EXPECT_EQ(s.row(1), ".xyz 2                                 ^");
  s.update();
  EXPECT_EQ(s.row(1), "line 2                                 ^");
}

TEST(ShowCursor, CounterHidesAndShows) {
  if constexpr (kReducedBuild) GTEST_SKIP();
  Screen s(6, 40);
  s.update();
  s.run("show-cursor", 1, -1);
  EXPECT_FALSE(s.d.term().cursorVisible());
  s.run("show-cursor", 1, 1);
  EXPECT_TRUE(s.d.term().cursorVisible());
  s.run("show-cursor", 1, -3);
  // Without an argument the command shows the cursor at once instead of adding 1, which would
  // leave the counter at -2 and the cursor hidden.
  s.run("show-cursor");
  EXPECT_TRUE(s.d.term().cursorVisible());
}

TEST(ShowRegion, MarksRowsInTheSelectedScheme) {
  if constexpr (kReducedBuild) GTEST_SKIP();
  Screen s(6, 20);
  s.d.setText("abcdef\nghijkl\n");
  s.moveDot(0, 2);
  // This marks one end of the region at row 0, column 2; the call with 3 marks the other at row 1,
  // column 3.
  s.run("show-region", 1, -3);
  s.moveDot(1, 3);
  s.run("show-region", 1, 3);
  s.update();
  // Scheme 0 draws every even entry alike; make the selected entries differ.
  s.ed().display.schemes[0][4] = s.ed().display.schemes[0][6] = 0x0001;
  s.ed().display.garbage = true;
  s.update();
  // The first row is marked past its text up to the bar in column 19. On the second the end column
  // is left out, so only 0 to 2 are marked.
  EXPECT_EQ(styleRuns(s.d.term(), 0), "0-1 15/0 2-18 0/15 19-19 15/0");
  EXPECT_EQ(styleRuns(s.d.term(), 1), "0-2 0/15 3-19 15/0");
  s.run("show-region", 1, 0);
  EXPECT_EQ(evaluateToken(s.ed(), "$result"), "15");
  s.run("show-region", 1, -1);
  s.update();
  EXPECT_EQ(styleRuns(s.d.term(), 0), "0-19 15/0");
  // An argument the command does not know makes it fail with 0.
  EXPECT_EQ(s.run("show-region", 1, 7), 0);
}

}  // namespace
}  // namespace jo::test

namespace jo::test {
namespace {

TEST(ScreenUpdate, TypeAheadSkipsUpdates) {
  Screen s(12, 40);
  s.numbered(1000);
  s.update();
  bindKey(s.ed(), s.ed().bindings.global, key::kPageDown, s.ed().commands.find("scroll-down"));
  int before = s.d.term().cellsWritten();
  std::string keys;
  for (int i = 0; i < 50; ++i) keys += "page-down ";
  s.d.press(keys);
  EXPECT_EQ(s.win().topLineNo, 450);
  EXPECT_EQ(s.row(0).substr(0, 8), "line 451");
  // One page drawn, not fifty.
  EXPECT_LT(s.d.term().cellsWritten() - before, 12 * 40);
}

TEST(ScreenUpdate, ScrollRightMovesTheViewAndTheDot) {
  Screen s(6, 41);
  s.d.setText("{|}" + std::string(20, 'a') + std::string(60, 'b') + "\n");
  s.update();
  EXPECT_EQ(s.run("scroll-right", 1, 25), 1);
  EXPECT_EQ(s.win().lineScroll, 25);
  EXPECT_EQ(s.win().scroll, 25);
  // The dot started at column 0, which has scrolled out of view. It must move past column 25,
  // since the marker covers that one.
  EXPECT_GT(s.win().dotOffset, 25);
  s.update();
  EXPECT_EQ(s.row(0).substr(0, 3), "$bb");
  // Asking for more than was scrolled stops at 0.
  EXPECT_EQ(s.run("scroll-left", 1, 100), 1);
  EXPECT_EQ(s.win().lineScroll, 0);
  s.update();
  EXPECT_EQ(s.row(0).substr(0, 3), "aaa");
}

}  // namespace
}  // namespace jo::test

namespace jo::test {
namespace {

TEST(ScreenUpdate, WorkingOutPositionsKeepsTheFrameSize) {
  Screen s(12, 40);
  s.numbered(60);
  s.update();
  s.d.term().resize(20, 60);  // the terminal changed; the frame has not followed yet
  s.ed().display.garbage = true;
  s.moveDot(40);
  // With 3 the command works out the window's top and the cursor's place but leaves the frame at
  // 12 by 40, although the terminal is already larger.
  EXPECT_EQ(s.run("screen-update", 1, 3), 1);
  EXPECT_EQ(s.ed().curFrame->lastRow, 11);
  EXPECT_EQ(s.ed().curFrame->width, 40);
  // The dot is far below the old view, so it is put in the middle: 40 - 10/2 = 35 at the top and
  // the cursor in row 5.
  EXPECT_EQ(s.win().topLineNo, 40 - s.win().depth / 2);
  EXPECT_EQ(s.ed().display.cursorRow, s.win().depth / 2);
}

}  // namespace
}  // namespace jo::test
