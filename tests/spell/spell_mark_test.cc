// Unknown words marked on screen as the rows are drawn, while typing, with
// and without hilighting.
#include <gtest/gtest.h>

#include "core/loop.hh"
#include "display/screen_update.hh"
#include "spell_fixture.hh"
#include "support/screen_grid.hh"

namespace jo::test {
namespace {

class SpellMark : public SpellTest {
 protected:
  void SetUp() override {
    SpellTest::SetUp();
    if (IsSkipped()) return;
    // Scheme 1 plain text, scheme 2 the marking: different colours.
    ASSERT_EQ(run("add-color 1 0 0 0\nadd-color 2 255 255 255\nadd-color 3 255 0 0\n"
                  "add-color-scheme 1 2 1 2 1 2 1 2 1 0 0 0 0 0 0 0 0\n"
                  "add-color-scheme 2 3 1 3 1 3 1 3 1 0 0 0 0 0 0 0 0\n"
                  "set-variable $buffer-scheme 1"),
              1);
    dictionary({"the", "quick", "brown", "fox"});
  }
  void update() { update_screen(ed(), true); }
  // The columns of row r drawn in a style other than the style of column 0.
  std::string marked(int r) {
    const auto& cells = d.term().cells()[r];
    std::string out;
    const std::string base = styleName(cells[0].style);
    for (int c = 0; c < 79; ++c) out += styleName(cells[c].style) == base ? ' ' : '^';
    return out.substr(0, out.find_last_not_of(' ') + 1);
  }
};

TEST_F(SpellMark, UnknownWordsTakeTheSchemeOnDrawnRows) {
  const struct {
    const char* text;
    const char* marks;  // ^ under each marked cell of the first row
  } cases[] = {
      {"the quick fox", ""},
      {"the quikc. fox", "    ^^^^^"},  // the full stop after it is left as it is
      {"the quikc fox", "    ^^^^^"},
      {"The Quick, fox.", ""},  // capitals and punctuation around words
      {"the quick foxx brwn", "          ^^^^ ^^^^"},
      {"12 the 3rd-quick", "       ^^^^^^^^^"},  // digits alone are no word
      {"the\tbrwn", "        ^^^^"},             // a tab widens the row, the mark follows
  };
  for (const auto& c : cases) {
    d.setText(std::string("{|}") + c.text + "\n");
    ASSERT_EQ(run("set-variable :spell-mark 2"), 1);
    update();
    EXPECT_EQ(marked(0), c.marks) << c.text << "\n" << screenGrid(d.term());
  }
}
TEST_F(SpellMark, TypingMarksTheWordUntilItIsKnown) {
  d.setText("{|}the\n");
  ASSERT_EQ(run("set-variable :spell-mark 2"), 1);
  update();
  d.press("C-e \" qu\"");
  EXPECT_EQ(marked(0), "    ^^") << screenGrid(d.term());
  d.press("\"ick\"");
  EXPECT_EQ(marked(0), "") << screenGrid(d.term());
  d.press("\" foxes\" backspace backspace");
  EXPECT_EQ(marked(0), "") << screenGrid(d.term());
}

TEST_F(SpellMark, NothingIsMarkedWhenSwitchedOffOrWithAnUnknownScheme) {
  for (const char* setup : {"set-variable :spell-mark \"\"", "set-variable :spell-mark 99",
                            "set-variable :spell-mark \"x\"", "unset-variable :spell-mark"}) {
    d.setText("{|}the quikc fox\n");
    ASSERT_EQ(run("set-variable :spell-mark 2"), 1);
    ASSERT_EQ(run(setup), 1) << setup;
    d.press("C-e");  // redrawn through the main loop
    update();
    EXPECT_EQ(marked(0), "") << setup << "\n" << screenGrid(d.term());
  }
}

TEST_F(SpellMark, AWordPastTheRightEdgeIsMarkedWhenScrolledIntoView) {
  std::string line;
  for (int i = 0; i < 30; ++i) line += "the ";
  d.setText("{|}" + line + "quikc fox\n");
  ASSERT_EQ(run("set-variable :spell-mark 2"), 1);
  d.press("C-e");
  const std::string row = d.row(0);
  const size_t at = row.find("quikc");
  ASSERT_NE(at, std::string::npos) << screenGrid(d.term());
  EXPECT_EQ(marked(0), std::string(at, ' ') + "^^^^^") << screenGrid(d.term());
}

TEST_F(SpellMark, AWordAddedOrDeletedRedrawsItsMarks) {
  d.setText("{|}the quikc fox\nfox quikc\n");
  ASSERT_EQ(run("set-variable :spell-mark 2"), 1);
  d.press("C-e");
  ASSERT_EQ(marked(0), "    ^^^^^") << screenGrid(d.term());
  const struct {
    const char* line;
    const char* row0;
  } steps[] = {
      {"0x5 spell \"quikc\" \"\"", ""},        // added to the dictionary
      {"0x201 spell \"quikc\"", "    ^^^^^"},  // deleted again
      {"0xD spell \"quikc\" \"\"", ""},        // ignored
      {"0x209 spell \"quikc\"", "    ^^^^^"},  // no longer ignored
  };
  for (const auto& st : steps) {
    ASSERT_EQ(run(st.line), 1) << st.line;
    d.press("C-a");  // the main loop's update, nothing forced
    EXPECT_EQ(marked(0), st.row0) << st.line << "\n" << screenGrid(d.term());
    EXPECT_EQ(marked(1), st.row0) << st.line;
  }
}

TEST_F(SpellMark, HilightedRowsKeepTheirColoursAroundTheMark) {
  ASSERT_EQ(run("add-color 4 0 255 0\n"
                "add-color-scheme 3 4 1 4 1 4 1 4 1 0 0 0 0 0 0 0 0\n"
                "0 hilight 1 0 1 1\n"
                "hilight 1 0x2 \"#\" 3\n"
                "set-variable $buffer-hilight 1\n"
                "set-variable :spell-mark 2"),
            1);
  d.setText("{|}the fox # the comnent\n");
  update();
  // Text, comment, and the mark inside the comment.
  const std::string runs = styleRuns(d.term(), 0);
  EXPECT_EQ(runs.substr(0, runs.find(" 21-")), "0-7 15/0 8-13 10/0 14-20 9/0") << screenGrid(d.term());
}

}  // namespace
}  // namespace jo::test
