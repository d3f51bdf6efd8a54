// Dialogs shown inside dialogs: panes embedded in an item, notebook pages
// and scroll boxes, driven with the keys and the mouse.
#include <gtest/gtest.h>

#include "osd/osd_fixture.hh"
#include "osd/osd_state.hh"

namespace jo::test {
namespace {

class OsdPanes : public OsdTest {
 protected:
  OsdPanes() : OsdTest(14, 40) {}
  // Rows r0..r1 of the screen, one per line, trailing blanks cut.
  std::string rows(int r0, int r1) {
    std::string out;
    for (int r = r0; r <= r1; ++r) out += s.row(r) + "\n";
    return out;
  }
  // Dialog 1 holds the titled pane 2 between two items of its own.
  void paneDialog() {
    ASSERT_EQ(run("osd 1 0 \"b\"\n"
                  "osd 1 1 \"i\" \"Before\" f \"set-variable %got before\"\n"
                  "osd 1 2 \"I\" 2\n"
                  "osd 1 3 \"i\" \"After\" f \"set-variable %got after\"\n"
                  "osd 2 0 \"bt\" \"Pane\"\n"
                  "osd 2 1 \"i\" \"\\HRed\" f \"set-variable %got red\"\n"
                  "osd 2 2 \"i\" \"\\HBlue\" f \"set-variable %got blue\"\n"),
              1);
  }
};

TEST_F(OsdPanes, APaneIsDrawnInsideItsItemAndWalkedThrough) {
  paneDialog();
  EXPECT_EQ(open(1, ""), -1);
  EXPECT_EQ(rows(2, 10),
            "line 3          +------+\n"
            "line 4          |Before|\n"
            "line 5          |+----+|\n"
            "line 6          ||Pane||\n"
            "line 7          ||Red ||\n"
            "line 8          ||Blue||\n"
            "line 9          |+----+|\n"
            "line 10         |After |\n"
            "line 11         +------+\n");
  // Down walks into the pane and out of it again; its items run as the
  // dialog's own; a hot key finds an item inside the pane.
  struct Case {
    const char* keys;
    const char* got;
    int cursorRow;  // where the cursor was left when the keys ran out
  };
  const Case cases[] = {
      {"return", "before", -1},         {"down return", "red", -1},
      {"down down return", "blue", -1}, {"down down down return", "after", -1},
      {"end up up return", "red", -1},  {"\"b\"", "blue", -1},
      {"down down", "none", 7},         {"down down down", "none", 9},
  };
  for (const Case& c : cases) {
    setVariable(s.ed(), "%got", "none");
    open(1, c.keys);
    EXPECT_EQ(var("%got"), c.got) << c.keys;
    if (c.cursorRow >= 0) {
      EXPECT_EQ(s.d.term().cursorRow(), c.cursorRow) << c.keys;
    }
  }
  // The abort key in the pane goes back to the dialog around it, and
  // leaves from there.
  setVariable(s.ed(), "%got", "none");
  EXPECT_EQ(open(1, "down C-g return"), 1);
  EXPECT_EQ(var("%got"), "after");
  setVariable(s.ed(), "%got", "none");
  EXPECT_EQ(open(1, "down C-g C-g"), -1);
  EXPECT_EQ(var("%got"), "none");
  // Through a pane item with x its items run with the dialog kept open.
  ASSERT_EQ(run("osd 1 2 \"Ix\" 2"), 1);
  EXPECT_EQ(open(1, "down return down down return"), 1);
  EXPECT_EQ(var("%got"), "after");
  EXPECT_EQ(open(1, "down return C-g"), -1);
  EXPECT_EQ(var("%got"), "red");
  ASSERT_EQ(run("osd 1 2 \"I\" 2"), 1);
  // A click on an item inside the pane runs it.
  setVariable(s.ed(), "%got", "none");
  click(19, 7);
  EXPECT_EQ(open(1, ""), 1);
  EXPECT_EQ(var("%got"), "blue");
}

TEST_F(OsdPanes, PanesThatCannotBeShownKeepTheDialogShut) {
  struct Case {
    const char* lines;
    const char* message;
  };
  const Case cases[] = {
      {"osd 1 0 \"\"\nosd 1 1 \"I\" 1", "[Osd dialog 1 contains itself]"},
      {"osd 1 0 \"\"\nosd 1 1 \"I\" 2\nosd 2 0 \"\"\nosd 2 1 \"I\" 1", "[Osd dialog 1 contains itself]"},
      {"osd 1 0 \"\"\nosd 1 1 \"I\" 2\nosd 2 0 \"\"\nosd 2 1 \"I\" 3\nosd 3 0 \"\"\nosd 3 1 \"I\" 2",
       "[Osd dialog 2 contains itself]"},
      {"osd 1 0 \"\"\nosd 1 1 \"\" \"x\" f\nosd 1 2 \"I\" 9", "[Cannot find osd object identity 9]"},
  };
  for (const Case& c : cases) {
    s.ed().osd.dialogs.clear();
    ASSERT_EQ(run(c.lines), 1) << c.lines;
    EXPECT_EQ(open(1, "return"), 0) << c.lines;
    EXPECT_EQ(lastMessage(), c.message) << c.lines;
    EXPECT_TRUE(s.ed().osd.open.empty());
  }
}

TEST_F(OsdPanes, APaneRunsItsOpenCommandWhenItsDialogOpens) {
  paneDialog();
  ASSERT_EQ(run("define-macro pane-opened\n  set-variable %opened &add %opened 1\n!emacro\n"
                "set-variable %opened 0\n"
                "osd 2 0 \"bt\" \"Pane\" pane-opened"),
            1);
  open(1, "return");
  EXPECT_EQ(var("%opened"), "1");
}

TEST_F(OsdPanes, NotebookPagesShowTheirOwnPane) {
  ASSERT_EQ(run("osd 5 0 \"bN\"\n"
                "osd 5 1 \"P\" \"One\" f\n"
                "osd 5 2 \"P\" \"Two\" f\n"
                "osd 5 3 \"I\" 6\n"
                "osd 5 4 \"I\" 7\n"
                "osd 6 0 \"\"\nosd 6 1 \"i\" \"first page\" f \"set-variable %got one\"\n"
                "osd 7 0 \"\"\nosd 7 1 \"i\" \"second page\" f \"set-variable %got two\"\n"),
            1);
  EXPECT_EQ(open(5, ""), -1);
  const std::string one = rows(4, 8);
  EXPECT_EQ(one,
            "line 5       +-----------+\n"
            "line 6       |One|Two    |\n"
            "line 7       |---+---    |\n"
            "line 8       |first page |\n"
            "line 9       +-----------+\n");
  // The second tab shows its page; the page's items run with the notebook
  // still open, so the user can go on to the other page (up from the page
  // is the tab nearest above it).
  EXPECT_EQ(open(5, "right return down"), -1);
  const std::string two = rows(4, 8);
  // As big as its biggest page, the notebook keeps its size.
  EXPECT_NE(two.find("line 8       |second page|"), std::string::npos) << two;
  EXPECT_EQ(two.find("first page"), std::string::npos) << two;
  EXPECT_EQ(open(5, "right return down return up return down return C-g"), -1);
  EXPECT_EQ(var("%got"), "one");
  // The abort key on a page goes back to its tab.
  setVariable(s.ed(), "%got", "none");
  EXPECT_EQ(open(5, "right return down C-g left return down return C-g C-g"), -1);
  EXPECT_EQ(var("%got"), "one");
}

TEST_F(OsdPanes, AScrollBoxShowsPartOfItsPane) {
  std::string def =
      "osd 8 0 \"b\"\n"
      "osd 8 1 \"Ib\" 10 4 9\n"
      "osd 8 2 \"i\" \"Done\" f \"set-variable %got done\"\n"
      "osd 9 0 \"\"\n";
  for (int i = 1; i <= 8; ++i)
    def += "osd 9 " + std::to_string(i) + " \"i\" \"Row " + std::to_string(i) + "\" f \"set-variable %got " +
           std::to_string(i) + "\"\n";
  ASSERT_EQ(run(def), 1);
  EXPECT_EQ(open(8, ""), -1);
  // The bar's arrows stand at its ends; its thumb is drawn inverted.
  EXPECT_EQ(rows(3, 9),
            "line 4        +----------+\n"
            "line 5        |Row 1    ^|\n"
            "line 6        |Row 2     |\n"
            "line 7        |Row 3     |\n"
            "line 8        |Row 4    v|\n"
            "line 9        |Done      |\n"
            "line 10       +----------+\n");
  // Down past the box's last row scrolls it to the current item.
  EXPECT_EQ(open(8, "down down down down down"), -1);
  EXPECT_EQ(rows(4, 8),
            "line 5        |Row 3    ^|\n"
            "line 6        |Row 4     |\n"
            "line 7        |Row 5     |\n"
            "line 8        |Row 6    v|\n"
            "line 9        |Done      |\n");
  EXPECT_EQ(s.d.term().cursorRow(), 7);
  EXPECT_EQ(open(8, "down down down down down return"), 1);
  EXPECT_EQ(var("%got"), "6");
  EXPECT_EQ(open(8, "end return"), 1);
  EXPECT_EQ(var("%got"), "done");
}

}  // namespace
}  // namespace jo::test
