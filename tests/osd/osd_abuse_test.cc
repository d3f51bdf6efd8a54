// Dialog definitions a careless or hostile macro may give: the dialog opens
// or refuses with its message, the keys drive it, and nothing crashes, hangs
// or stays open behind.
#include <gtest/gtest.h>

#include "input/key_reader.hh"
#include "osd/osd_fixture.hh"
#include "osd/osd_state.hh"
#include "input/input_state.hh"

namespace jo::test {
namespace {

class OsdAbuse : public OsdTest {};

TEST_F(OsdAbuse, StrangeDefinitionsAreDrivenSafely) {
  struct Case {
    const char* lines;
    const char* keys;
  };
  const Case cases[] = {
      // Scroll boxes of no size, and a box in a pane in a box.
      {"osd 1 0 \"\"\nosd 1 1 \"Ib\" 0 0 2\nosd 2 0 \"\"\nosd 2 1 \"\" \"x\" f", "down up return"},
      {"osd 1 0 \"b\"\nosd 1 1 \"Ib\" 6 3 2\nosd 2 0 \"bt\" \"T\"\nosd 2 1 \"Ib\" 3 2 3\n"
       "osd 3 0 \"\"\nosd 3 1 \"\" \"a\" f\nosd 3 2 \"\" \"b\" f\nosd 3 3 \"\" \"c\" f",
       "down down down down up return"},
      // Notebooks with pages and no children, children and no pages.
      {"osd 1 0 \"N\"\nosd 1 1 \"P\" \"One\" f\nosd 1 2 \"P\" \"Two\" f", "right return return"},
      {"osd 1 0 \"N\"\nosd 1 1 \"I\" 2\nosd 2 0 \"\"\nosd 2 1 \"\" \"x\" f", "return"},
      // A check item whose refresh deletes its own dialog.
      {"osd 1 0 \"\"\nosd 1 1 \"Ci\" \"[ ]^^^x\" f \"-1 osd 1\"\nosd 1 2 \"\" \"y\" f", "down return"},
      {"define-macro gone\n  -1 osd 1\n!emacro\nosd 1 0 \"\"\nosd 1 1 \"C\" \"[ ]^^^x\" f gone", "return"},
      // Control commands that never hand over the keys, or hand them over
      // from outside any dialog, or delete the dialog they drive.
      {"osd 1 0 \"C\" void\nosd 1 1 \"\" \"x\" f", "return"},
      {"define-macro ctl\n  -1 osd 1\n  -4 osd\n!emacro\nosd 1 0 \"C\" ctl\nosd 1 1 \"\" \"x\" f", "return"},
      {"define-macro ctl\n  osd 1\n!emacro\nosd 1 0 \"C\" ctl\nosd 1 1 \"\" \"x\" f", "return"},
      // A resize command that deletes its dialog as it grows.
      {"osd 1 0 \"R\" \"-1 osd 1\"\nosd 1 1 \"Oi\" \"grow\" f \"osd 1 2 \\\"\\\" \\\"wider than before\\\" f\"",
       "return"},
      // An entry field whose command opens a dialog with an entry of its own.
      {"define-macro e1\n  2 osd\n  set-variable %a @ml2 \"A\" %a\n!emacro\n"
       "define-macro e2\n  set-variable %b @ml2 \"B\" %b\n!emacro\n"
       "set-variable %a \"\"\nset-variable %b \"\"\n"
       "osd 2 0 \"\"\nosd 2 1 \"Ez\" 5 1 %b f e2\n"
       "osd 1 0 \"\"\nosd 1 1 \"Ez\" 5 1 %a f e1",
       "return return \"bb\" return \"aa\" return C-g"},
  };
  for (const Case& c : cases) {
    s.ed().osd.dialogs.clear();
    run(c.lines);
    open(1, c.keys);
    EXPECT_TRUE(s.ed().osd.open.empty()) << c.lines;
    EXPECT_FALSE(s.ed().input.entry.active || s.ed().input.entry.wanted) << c.lines;
  }
  // The editor still runs dialogs afterwards.
  s.ed().osd.dialogs.clear();
  ASSERT_EQ(run("osd 9 0 \"\"\nosd 9 1 \"i\" \"ok\" f \"set-variable %got ok\""), 1);
  EXPECT_EQ(open(9, "return"), 1);
  EXPECT_EQ(var("%got"), "ok");
}

TEST_F(OsdAbuse, PanesAndBoxesOnATinyScreen) {
  ASSERT_EQ(run("osd 1 0 \"btN\" \"A title longer than the screen\"\n"
                "osd 1 1 \"P\" \"Page\" f\nosd 1 2 \"I\" 2\n"
                "osd 2 0 \"b\"\nosd 2 1 \"Ib\" 30 9 3\n"
                "osd 3 0 \"\"\nosd 3 1 \"Ezi\" 40 1 \"x\" f \"set-variable %got @ml2 \\\"E\\\" \\\"x\\\"\"\n"),
            1);
  // Cut to a corner of the screen, the dialog is still driven to its
  // entry field, which takes what is typed; the abort key goes out of the
  // panes to the page's tab, and then leaves.
  for (auto [rows, cols] : {std::pair{3, 4}, std::pair{6, 12}, std::pair{2, 1}}) {
    s.d.term().resize(rows, cols);
    s.update();
    setVariable(s.ed(), "%got", "none");
    EXPECT_EQ(open(1, "down return \"yz\" return C-g C-g"), -1) << rows << "x" << cols;
    EXPECT_EQ(var("%got"), "xyz") << rows << "x" << cols;
    EXPECT_FALSE(keyWaiting(s.ed())) << rows << "x" << cols;
    EXPECT_TRUE(s.ed().osd.open.empty());
  }
}

TEST_F(OsdAbuse, AResumeOutsideAControlledDialogOnlyRedraws) {
  EXPECT_EQ(run("-4 osd"), 1);
  EXPECT_TRUE(s.ed().osd.open.empty());
}

}  // namespace
}  // namespace jo::test
