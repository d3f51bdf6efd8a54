// What dialogs run by themselves: control commands that drive a dialog,
// resize commands, check items asking for their state, and entry fields
// edited where they are shown.
#include <gtest/gtest.h>

#include "osd/osd_fixture.hh"
#include "osd/osd_state.hh"

namespace jo::test {
namespace {

class OsdHooks : public OsdTest {};

TEST_F(OsdHooks, AControlCommandDrivesItsDialog) {
  // The control command runs instead of the key loop; -4 osd hands the keys
  // to the dialog until an item runs, and then the command goes on.
  ASSERT_EQ(run("define-macro drive\n"
                "  set-variable %log \"start\"\n"
                "  -4 osd\n"
                "  set-variable %log &cat %log &cat \" picked \" $result\n"
                "  -4 osd\n"
                "  set-variable %log &cat %log &cat \" then \" $result\n"
                "!emacro\n"
                "osd 1 0 \"bC\" drive\n"
                "osd 1 1 \"i\" \"One\" f \"set-variable %got one\"\n"
                "osd 1 2 \"i\" \"Two\" f \"set-variable %got two\"\n"),
            1);
  EXPECT_EQ(open(1, "down return up return"), 1);
  EXPECT_EQ(var("%log"), "start picked Two then One");
  EXPECT_EQ(var("%got"), "one");
  EXPECT_TRUE(s.ed().osd.open.empty());
  // Left with the abort key, the resumed loop aborts the control command.
  EXPECT_EQ(open(1, "C-g"), -1);
  EXPECT_EQ(var("%log"), "start");
}

TEST_F(OsdHooks, MarkedForRedrawingADialogRunsItsOpenCommandAgain) {
  // The open command shows how often it ran; the items mark the dialog.
  ASSERT_EQ(run("define-macro opened\n"
                "  set-variable %opened &add %opened 1\n"
                "  osd 1 3 \"\" &cat \"Opened \" %opened f\n"
                "  -2 osd\n"
                "!emacro\n"
                "set-variable %opened 0\n"
                "osd 1 0 \"b\" opened\n"
                "osd 1 1 \"Oi\" \"Mark\" f \"-2 osd\"\n"
                "osd 1 2 \"Oi\" \"Mark top\" f \"-3 osd\"\n"),
            1);
  EXPECT_EQ(open(1, ""), -1);
  EXPECT_EQ(var("%opened"), "1");
  EXPECT_EQ(open(1, "return down return"), -1);
  EXPECT_EQ(var("%opened"), "4");
  EXPECT_NE(s.text().find("|Opened 4|"), std::string::npos) << s.text();
}

TEST_F(OsdHooks, AResizeCommandRunsWhenTheDialogChangesSize) {
  // An item run with the dialog open makes it wider.
  ASSERT_EQ(run("define-macro resized\n  set-variable %resized &add %resized 1\n!emacro\n"
                "set-variable %resized 0\n"
                "osd 1 0 \"bR\" resized\n"
                "osd 1 1 \"Oi\" \"Grow\" f \"osd 1 2 \\\"\\\" \\\"a much wider item\\\" f\"\n"
                "osd 1 2 \"\" \"Item\" f\n"),
            1);
  // Opened, or moved about at the same size: not run.
  EXPECT_EQ(open(1, "down up down"), -1);
  EXPECT_EQ(var("%resized"), "0");
  EXPECT_EQ(open(1, "return"), -1);
  EXPECT_EQ(var("%resized"), "1");
  EXPECT_NE(s.text().find("|a much wider item|"), std::string::npos) << s.text();
}

TEST_F(OsdHooks, CheckItemsAskTheirCommandForTheirState) {
  // The command gets 0 when asked for the state and the caller's argument
  // when the item is chosen; it shows the state by redefining the item.
  ASSERT_EQ(run("define-macro wrap-check\n"
                "  !if &not &equ @# 0\n"
                "    set-variable %wrap &not %wrap\n"
                "  !endif\n"
                "  osd 1 1 \"C\" &cat &cond %wrap \"[x]\" \"[ ]\" \"^^^Wrap\" f wrap-check\n"
                "!emacro\n"
                "set-variable %wrap 0\n"
                "osd 1 0 \"b\"\n"
                "osd 1 1 \"C\" \"[?]^^^Wrap\" f wrap-check\n"),
            1);
  EXPECT_EQ(open(1, ""), -1);
  EXPECT_EQ(s.row(5), "line 6         |[ ]Wrap|");
  // Changed behind the dialog's back: drawn as it is now.
  setVariable(s.ed(), "%wrap", "1");
  EXPECT_EQ(open(1, ""), -1);
  EXPECT_EQ(s.row(5), "line 6         |[x]Wrap|");
  EXPECT_EQ(open(1, "return"), 1);
  EXPECT_EQ(var("%wrap"), "0");
}

TEST_F(OsdHooks, AnEntryFieldIsEditedWhereItIsShown) {
  ASSERT_EQ(run("define-macro name-edit\n"
                "  set-variable %name @ml2 \"Name\" %name\n"
                "  osd 1 2 \"Ezt\" 8 1 %name f name-edit\n"
                "!emacro\n"
                "set-variable %name \"ab\"\n"
                "osd 1 0 \"b\"\n"
                "osd 1 1 \"h\" \"Name: \"\n"
                "osd 1 2 \"Ezt\" 8 1 %name f name-edit\n"
                "osd 1 3 \"i\" \"Done\" f \"set-variable %got done\"\n"),
            1);
  // Typing goes into the field, which starts with the text it had, and
  // the question stands on the message line; a long answer scrolls inside
  // the field.
  s.d.keys("return \"cd\"");
  s.d.term().pushSnapshot();
  s.d.keys("\"efghijk\"");
  s.d.term().pushSnapshot();
  s.d.keys("C-g");
  EXPECT_EQ(s.run("osd", 1, 1), -1);
  ASSERT_EQ(s.d.term().snapshots().size(), 2u);
  const std::string typed = s.d.term().snapshots()[0], scrolled = s.d.term().snapshots()[1];
  EXPECT_NE(typed.find("|Name: abcd    |"), std::string::npos) << typed;
  EXPECT_NE(typed.find("\nName:\n"), std::string::npos) << typed;
  EXPECT_NE(scrolled.find("|Name: efghijk |"), std::string::npos) << scrolled;
  EXPECT_EQ(var("%name"), "ab");
  // Return hands the text back; the dialog stays open for the next item.
  EXPECT_EQ(open(1, "return \"cd\" return down return"), 1);
  EXPECT_EQ(var("%name"), "abcd");
  EXPECT_EQ(var("%got"), "done");
}

TEST_F(OsdHooks, AnEntryWhoseCommandOpensADialogFirstStillTakesItsPrompt) {
  ASSERT_EQ(run("define-macro outer-edit\n"
                "  2 osd\n"
                "  set-variable %a @ml2 \"A\" %a\n"
                "!emacro\n"
                "define-macro inner-edit\n  set-variable %b @ml2 \"B\" %b\n!emacro\n"
                "set-variable %a \"\"\nset-variable %b \"\"\n"
                "osd 1 0 \"b\"\nosd 1 1 \"Ez\" 6 1 %a f outer-edit\n"
                "osd 2 0 \"b\"\nosd 2 1 \"Ez\" 6 1 %b f inner-edit\nosd 2 2 \"\" \"Done\" f void\n"),
            1);
  s.d.keys("return return \"bb\" return down return \"aa\"");
  s.d.term().pushSnapshot();
  EXPECT_EQ(open(1, "return C-g"), -1);
  EXPECT_EQ(var("%b"), "bb");
  EXPECT_EQ(var("%a"), "aa");
  ASSERT_EQ(s.d.term().snapshots().size(), 1u);
  const std::string screen = s.d.term().snapshots()[0];
  EXPECT_NE(screen.find("|aa    |"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\nA:\n"), std::string::npos) << screen;
}

}  // namespace
}  // namespace jo::test
