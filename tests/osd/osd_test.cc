// Dialogs and menus: definitions and their errors, drawing over the
// windows and restoring them, keyboard and mouse driving, the menu line.
#include <gtest/gtest.h>

#include "core/options.hh"
#include "display/display_fixture.hh"
#include "display/display_state.hh"
#include "macro/macro_exec.hh"
#include "macro/variables.hh"
#include "osd/osd_fixture.hh"
#include "osd/osd_state.hh"
#include "platform/platform.hh"

namespace jo::test {
namespace {

class Osd : public OsdTest {
 protected:
  // A bordered, titled dialog 1: three items, the second a label.
  void files() {
    ASSERT_EQ(run("osd 1 0 \"bt\" \"Files\"\n"
                  "osd 1 3 \"i\" \"Th\\Hird\" f \"set-variable %got $result\"\n"
                  "osd 1 1 \"i\" \"First\" f \"set-variable %got $result\"\n"
                  "osd 1 2 \"\" \"Label\"\n"),
              1);
  }
};

TEST_F(Osd, BadDefinitionsAreRefusedWithTheirMessage) {
  struct Case {
    const char* lines;
    const char* message;
  };
  const Case cases[] = {
      {"osd 40000 0 \"\"", "Invalid identity [40000]"},
      {"osd 1 40000", "Invalid item identity [40000]"},
      {"osd 7 1 \"\" \"x\" f", "[Osd dialog 7 undefined]"},
      {"osd 1 0 \"bq\"", "[Unknown osd flag \"q\"]"},
      {"osd 1 0 \"\"\nosd 1 1 \"Dy\" \"x\" f", "[Unknown osd flag \"y\"]"},
      {"osd 2 0 \"N\"\nosd 2 1 \"\" \"x\" f", "[Illegal NoteBook item]"},
      {"osd 3 0 \"A\"\nosd 3 1 \"I\" 4", "[Cannot have child item with an Alpha dialog]"},
      {"osd 3 0 \"A\"\nosd 3 1 \"\" \"\" f", "[Cannot have item with no text in an Alpha dialog]"},
      {"osd 1 0 \"\"\nosd 1 1 \"\" \"x\" f no-such-thing", "[No such command \"no-such-thing\"]"},
      {"osd-bind-key 9 end-of-buffer \"x\"", "[Osd dialog 9 undefined]"},
      {"-1 osd 12", "[Osd dialog 12 undefined]"},
  };
  for (const Case& c : cases) {
    s.ed().osd.dialogs.clear();
    EXPECT_EQ(run(c.lines), 0) << c.lines;
    EXPECT_EQ(lastMessage(), c.message) << c.lines;
  }
  // An entry too small is kept at the smallest size, and says so.
  EXPECT_EQ(run("osd 1 0 \"\"\nosd 1 1 \"Ez\" 2 0 \"\" f"), 0);
  EXPECT_EQ(lastMessage(), "[Entry size is too small]");
  const OsdItem* it = s.ed().osd.dialogs[1].item(1);
  ASSERT_TRUE(it);
  EXPECT_EQ(it->width, 3);
  EXPECT_EQ(it->depth, 1);
}

TEST_F(Osd, DialogsThatCannotOpen) {
  EXPECT_EQ(s.run("osd", 1, 5), 0);
  EXPECT_EQ(lastMessage(), "[Cannot find osd object identity 5]");
  run("osd 4 0 \"\"\nosd 4 1 \"D\" \"gone\" f\nosd 4 2 \"D\" \"also\" f");
  EXPECT_EQ(s.run("osd", 1, 4), 0);
  EXPECT_EQ(lastMessage(), "[No active items in osd dialog 4]");
  // A dialog deleted with -1 is gone with its items.
  EXPECT_EQ(run("-1 osd 4"), 1);
  EXPECT_FALSE(s.ed().osd.dialogs.count(4));
}

TEST_F(Osd, DrawnOverTheWindowsInItemOrderAndRestoredAfter) {
  const std::string before = s.text();
  files();
  // Item 3 was defined first; a label cannot be the current item.
  EXPECT_EQ(open(1, "down"), -1);
  EXPECT_EQ(s.text(),
            "|line 1                                 =|\n"
            "|line 2                                 ^|\n"
            "|line 3          +-----+                 |\n"
            "|line 4          |Files|                 |\n"
            "|line 5          |First|                 |\n"
            "|line 6          |Label|                 |\n"
            "|line 7          |Third|                 |\n"
            "|line 8          +-----+                 |\n"
            "|line 9                                  |\n"
            "|                                       v|\n"
            "||== jo (AaBEMTU) = 1 *scratch* () =====*|\n"
            "|[Failed to load file jo]          [BELL]|\n");
  EXPECT_EQ(s.d.term().cursorRow(), 6);
  s.update();
  EXPECT_EQ(s.text(), before);
  // In an alpha dialog the items go by text.
  run("osd 2 0 \"A\"\nosd 2 1 \"\" \"pear\" f\nosd 2 2 \"\" \"apple\" f");
  open(2, "");
  EXPECT_EQ(s.row(4), "line 5           apple");
  EXPECT_EQ(s.row(5), "line 6           pear");
}

TEST_F(Osd, KeysChooseAndRunItems) {
  files();
  struct Case {
    int n;
    const char* keys;
    const char* got;  // %got after the run
  };
  const Case cases[] = {
      {1, "return", "First"},
      {1, "down return", "Third"},
      {1, "end space", "Third"},
      {1, "\"I\"", "Third"},               // the hot key, case folded
      {1 + 3 * 65536, "return", "Third"},  // started on item 3
      {1, "down up return", "First"},
  };
  for (const Case& c : cases) {
    setVariable(s.ed(), "%got", "none");
    EXPECT_EQ(open(c.n, c.keys), 1) << c.keys;
    EXPECT_EQ(var("%got"), c.got) << c.keys;
  }
  // The abort key leaves without running anything.
  setVariable(s.ed(), "%got", "none");
  EXPECT_EQ(open(1, "down C-g return"), -1);
  EXPECT_EQ(var("%got"), "none");
  // An item with no command says so and the dialog stays open.
  run("osd 5 0 \"\"\nosd 5 1 \"\" \"idle\" f\nosd 5 2 \"i\" \"run\" f \"set-variable %got run\"");
  // (the error's bell drops the keys typed ahead, so the run ends there).
  EXPECT_EQ(open(5, "return down return"), -1);
  EXPECT_EQ(lastMessage(), "[Nothing to execute for item]");
  EXPECT_EQ(open(5, "down return"), 1);
  EXPECT_EQ(var("%got"), "run");
}

TEST_F(Osd, ItemArgumentsReachTheirCommand) {
  run("osd 1 0 \"\"\nosd 1 1 \"\" \"three\" 3 insert-newline\nosd 1 2 \"\" \"once\" f insert-newline");
  int lines = s.ed().curBuffer()->lineCount;
  open(1, "return");
  EXPECT_EQ(s.ed().curBuffer()->lineCount, lines + 3);
  open(1, "down return");
  EXPECT_EQ(s.ed().curBuffer()->lineCount, lines + 4);
}

TEST_F(Osd, SubMenusOpenCloseAndNeverLoop) {
  run("osd 1 0 \"b\"\nosd 1 1 \"M\" \"More\" 2 osd\nosd 1 2 \"i\" \"Top\" f \"set-variable %got top\"\n"
      "osd 2 0 \"b\"\nosd 2 1 \"i\" \"Inner\" f \"set-variable %got inner\"\nosd 2 2 \"M\" \"Back\" 1 osd");
  setVariable(s.ed(), "%got", "none");
  EXPECT_EQ(open(1, "return return"), 1);
  EXPECT_EQ(var("%got"), "inner");
  // delete (forward-delete-char) closes the sub-menu only.
  EXPECT_EQ(open(1, "return delete down return"), 1);
  EXPECT_EQ(var("%got"), "top");
  // A sub-menu that leads back to an open dialog is refused, not followed.
  setVariable(s.ed(), "%got", "none");
  EXPECT_EQ(open(1, "return down return return"), -1);
  EXPECT_EQ(lastMessage(), "[Osd dialog 1 contains itself]");
  EXPECT_EQ(var("%got"), "none");
}

TEST_F(Osd, AnItemThatDeletesItsOwnDialog) {
  // Run with the dialog kept open, the item takes the dialog away under it.
  run("osd 1 0 \"b\"\nosd 1 1 \"Oi\" \"gone\" f \"-1 osd 1\"\nosd 1 2 \"\" \"other\" f");
  EXPECT_EQ(open(1, "return down return"), -1);
  EXPECT_FALSE(s.ed().osd.dialogs.count(1));
  EXPECT_TRUE(s.ed().osd.open.empty());
}

TEST_F(Osd, DialogKeyBindings) {
  files();
  ASSERT_EQ(run("osd-bind-key 1 end-of-buffer \"x\""), 1);
  EXPECT_EQ(open(1, "\"x\" C-g"), -1);
  EXPECT_EQ(s.win().dotLineNo, s.ed().curBuffer()->lineCount);
  ASSERT_EQ(run("osd-unbind-key 1 \"x\""), 1);
  EXPECT_EQ(run("osd-unbind-key 1 \"x\""), 0);
  EXPECT_EQ(lastMessage(), "[Osd Key \"x\" not bound]");
}

TEST_F(Osd, ALargerDialogScrollsToItsCurrentItem) {
  std::string def = "osd 1 0 \"b\"\n";
  for (int i = 1; i <= 20; ++i) def += "osd 1 " + std::to_string(i) + " \"\" \"Item " + std::to_string(i) + "\" f\n";
  run(def);
  open(1, "end C-g");
  const std::string screen = s.text();
  EXPECT_NE(screen.find("|Item 20|"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("|Item 1|"), std::string::npos) << screen;
  EXPECT_NE(screen.find("+---^---+"), std::string::npos) << screen;
  // With an argument the page keys scroll the contents a row at a time.
  open(1, "A-down A-down");
  EXPECT_EQ(s.row(0), "line 1         +---^---+               =");
  EXPECT_EQ(s.row(1), "line 2         |Item 3 |               ^");
}

TEST_F(Osd, ADialogWithoutAWidthLimitScrollsSideways) {
  // Three items on one row, wider together than the screen.
  ASSERT_EQ(run("osd 1 0 \"bs\" -1 -1 -1 0\n"
                "osd 1 1 \"h\" \"First item of the row\" f\n"
                "osd 1 2 \"h\" \"Second item, longer\" f\n"
                "osd 1 3 \"\" \"Third\" f\n"),
            1);
  open(1, "");
  EXPECT_EQ(s.row(5), "|First item of the rowSecond item, long>");
  open(1, "right right");
  EXPECT_EQ(s.row(5), "<tem of the rowSecond item, longerThird|");
  EXPECT_EQ(s.d.term().cursorCol(), 34);
  // With an argument the arrows scroll the contents a column at a time.
  open(1, "esc 1 A-right");
  EXPECT_EQ(s.row(5), "<irst item of the rowSecond item, longe>");
}

TEST_F(Osd, ResizedWhileOpen) {
  files();
  // The terminal narrows under the dialog: it is drawn again, on the screen.
  s.d.keys("down");
  s.d.term().resize(10, 12);
  s.d.keys("up");
  EXPECT_EQ(s.run("osd", 1, 1), -1);
  EXPECT_EQ(s.ed().curFrame->width, 12);
  EXPECT_EQ(s.row(1), "li+-----+  ^");
  EXPECT_EQ(s.row(3), "li|First|");
  EXPECT_EQ(s.row(6), "li+-----+");
  EXPECT_EQ(s.d.term().cursorRow(), 3);
}

TEST_F(Osd, MouseSelectsAndRunsItems) {
  files();
  setVariable(s.ed(), "%got", "none");
  // Press and release on "Third" (row 6); outside every dialog a release leaves.
  mouse(18, 6, MouseAction::Press);
  mouse(18, 6, MouseAction::Release);
  EXPECT_EQ(s.run("osd", 1, 1), 1);
  EXPECT_EQ(var("%got"), "Third");
  mouse(2, 1, MouseAction::Press);
  mouse(2, 1, MouseAction::Release);
  EXPECT_EQ(s.run("osd", 1, 1), -1);
}

TEST_F(Osd, MainMenuLine) {
  run("set-variable $system 0x2000\n"
      "osd 10 0 \"bM\"\nosd 10 1 \"M\" \"\\HFile\" 11 osd\nosd 10 2 \"M\" \"\\HEdit\" 12 osd\n"
      "osd 11 0 \"b\"\nosd 11 1 \"i\" \"\\HOpen\" f \"set-variable %got open\"\n"
      "osd 11 2 \"i\" \"\\HSave\" f \"set-variable %got save\"\n"
      "osd 12 0 \"b\"\nosd 12 1 \"i\" \"\\HUndo\" f \"set-variable %got undo\"\n"
      "osd -1 1");
  EXPECT_EQ(s.ed().curFrame->view.topRow, 1);
  s.update();
  EXPECT_EQ(s.row(0), " File  Edit");
  EXPECT_EQ(s.row(1).substr(0, 7), "line 1 ");
  EXPECT_EQ(s.win().topRow, 1);
  // The alt letter drops its menu; left and right walk along the line.
  setVariable(s.ed(), "%got", "none");
  s.d.press("A-f down return");
  EXPECT_EQ(var("%got"), "save");
  s.d.press("A-f right return");
  EXPECT_EQ(var("%got"), "undo");
  // A click on the menu line opens the menu under it.
  mouse(7, 0, MouseAction::Press);
  mouse(7, 0, MouseAction::Release);
  s.d.keys("return");
  s.d.run();
  EXPECT_EQ(var("%got"), "undo");
  // Hidden: the windows take the top row back.
  EXPECT_EQ(run("osd -1 0"), 1);
  s.update();
  EXPECT_EQ(s.ed().curFrame->view.topRow, 0);
  EXPECT_EQ(s.row(0).substr(0, 7), "line 1 ");
}

}  // namespace
}  // namespace jo::test
