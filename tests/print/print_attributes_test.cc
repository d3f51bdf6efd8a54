// Hilighted printing: the attribute strings between the schemes of a line,
// the colour templates, the printer colour and scheme tables.
#include <gtest/gtest.h>

#include "macro/macro_exec.hh"
#include "print/color_template.hh"
#include "print/print_fixture.hh"

namespace jo::test {
namespace {

using Lines = std::vector<std::string>;

// Printer attribute text is tested at two levels: formatColorTemplate on its own, and whole
// print-buffer runs whose lines show the strings in place among the text. For the second,
// HilightPrintTest fills a hilight table, the printer colours and schemes and the "/print"
// settings, and printHilighted() turns the table on and returns the lines of *printer*. A test
// overrides single settings after SetUp and before it prints.
TEST(ColorTemplate, DirectivesComputeTheColourText) {
  struct Case {
    const char* tmpl;
    const char* out;
  } cases[] = {
      {"%p1%d", "5"},
      {"%p2%p3%+%d", "30"},
      {"%{65}%c", "A"},
      {"%3d", "  5"},
      {"%s", "5"},
      {"%z", ""},
      {"%%", "%"},
      {"x%", "x"},
      {"%p4%p2%-%d %p2%p4%-%d", "20 -20"},
      {"%p3%p2%*%d %p3%p2%/%d %{7}%{0}%{3}%-%m%d %{7}%{0}%/%d", "200 2 1 0"},
      {"%{12}%{10}%&%d %{12}%{3}%|%d %{12}%{10}%^%d", "8 15 6"},
      {"%p1%{5}%=%d%p1%{6}%<%d%p1%{6}%>%d", "110"},
      {"%{0}%{1}%A%d%{0}%{1}%O%d%{0}%!%d%{0}%~%d", "011-1"},
      {"%'a'%d %'b%d", "97 98"},
      {"%p2%02x%p3%02x%p4%02x", "0a141e"},
      {"%p1%o %p2%X %:-4d|", "5 A 5   |"},
      {"%+%d", "5"},           // too few values: the operator does nothing
      {"%p9%d %p0%d", "0 5"},  // parameters outside 1-4
      {"%{1}%{2}%{3}%{4}%{5}%{6}%{7}%{8}%{9}%{10}%{11}%d", "10"},
      {"%999999d", ""},  // a field no device wants is dropped
      {"%5", ""},
      {"%p", ""},
  };
  // The parameters 1 to 4 are 5, 10, 20 and 30, and directives work on a stack: "%p2%p3%+%d"
  // pushes 10 and 20, adds them and prints 30. With nothing pushed, %d prints the first parameter.
  // The stack holds ten values, so in the case that pushes eleven the last is lost and 10 is
  // printed. Division by zero gives 0, and a template cut off inside a directive gives nothing for
  // it.
  for (const Case& c : cases) EXPECT_EQ(formatColorTemplate(c.tmpl, 5, 10, 20, 30), c.out) << c.tmpl;
}

class HilightPrintTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    // A skip in the base SetUp returns only from that function, so without this check the macros
    // below would run on an editor that was not set up.
    if (IsSkipped()) return;
    // Table 1: "x" bold and underlined, "y" bold, "z" coloured.
    ASSERT_EQ(runMacroText(ed(),
                           "add-color 1 0 0 0\n"
                           "add-color 2 200 200 200\n"
                           "add-color-scheme 20 2 1 2 1 2 1 2 1\n"
                           "add-color-scheme 21 2 1 2 1 2 1 2 1\n"
                           "add-color-scheme 22 2 1 2 1 2 1 2 1\n"
                           "add-color-scheme 23 2 1 2 1 2 1 2 1\n"
                           "0 hilight 1 0x0 23 \"\"\n"
                           "hilight 1 0x0 \"x\" 20\n"
                           "hilight 1 0x0 \"y\" 21\n"
                           "hilight 1 0x0 \"z\" 22\n"
                           "print-color 5 10 20 30\n"
                           "print-color 7 1 2 3\n"
                           "print-scheme 20 5 0 0x11\n"
                           "print-scheme 21 5 0 0x01\n"
                           "print-scheme 22 7 0 0\n"
                           "print-scheme 23 5 7 0\n",
                           "test"),
              1);
    // The order string nests the slots, b outermost and B innermost. The colour templates print
    // the colour number, so the base scheme 23, with colours 5 and 7, shows as <F5><B7>. In
    // bg-color the last three parameters are the components given to print-color.
    settings({{"page-y", "1"},
              {"scheme-order", "biuFB"},
              {"scheme-flags", "7"},
              {"start/b", "<b>"},
              {"end/b", "</b>"},
              {"start/i", "<i>"},
              {"end/i", "</i>"},
              {"start/u", "<u>"},
              {"end/u", "</u>"},
              {"start/F", "<F%p1%d>"},
              {"end/F", "</F>"},
              {"start/B", "<B%p1%d>"},
              {"end/B", "</B>"},
              {"bg-color", "bg=%p1%d:%p2%d,%p3%d,%p4%d "}});
  }
  // Hilighting is switched on for the buffer that holds the new text, with table 1, the one SetUp
  // fills.
  std::vector<std::string> printHilighted(const std::string& text) {
    d.setText(text);
    EXPECT_EQ(runMacroText(ed(), "set-variable $buffer-hilight 1\n", "test"), 1);
    run("print-buffer", {});
    return lines(*buffer("*printer*"));
  }
};

// F5 is the same in all these schemes, yet it closes and reopens because it lies inside a slot
// that changed. The strings take no columns: three characters and seven blanks still make the page
// width of 10.
TEST_F(HilightPrintTest, SlotsCloseInnermostFirstAndReopenFromTheFirstThatChanged) {
  // The start opens every slot the base scheme has; x to y closes u and
  // the colour slots inside it, y to the base closes all from b.
  EXPECT_EQ(printHilighted("xy.\n"),
            (Lines{"bg=7:1,2,3 <F5><B7>", "</B></F><b><u><F5><B0>x</B></F></u><F5><B0>y</B></F></b><F5><B7>.       "}));
}

TEST_F(HilightPrintTest, WithoutSchemeFlagsNoAttributeStringIsWritten) {
  settings({{"scheme-flags", "0"}});
  EXPECT_EQ(printHilighted("xyz.\n"), (Lines{"xyz.      "}));
  // Fonts only.
  settings({{"scheme-flags", "1"}});
  // Bold is common to x and y, so only u closes between them; z has no font, and b closes before
  // it.
  EXPECT_EQ(printHilighted("xyz\n"), (Lines{"<b><u>x</u>y</b>z       "}));
}

TEST_F(HilightPrintTest, PiecesSwitchBackToTheBaseSchemeAtTheirEnd) {
  // A width of 2 cuts "yyy" into "yy" and "y". Bold closes after the first piece and opens again
  // in the second, and the blank that fills the line stays outside it.
  settings({{"scheme-flags", "1"}, {"page-x", "2"}, {"page-y", "2"}, {"scheme-order", "b"}});
  EXPECT_EQ(printHilighted("yyy\n"), (Lines{"<b>yy</b>", "<b>y</b> "}));
}

// Indexes run from 0 to 255: 255 is accepted, while 256, 300 and -1 make the command fail.
TEST_F(PrintTest, ColourAndSchemeEntriesAreCheckedAndTheArgumentZeroEmptiesThem) {
  struct Case {
    const char* macro;
    int result;
  } cases[] = {
      {"print-color 3 1 2 3", 1},    {"print-color 256 1 2 3", 0},  {"print-color -1 1 2 3", 0},
      {"print-scheme 255 1 2 3", 1}, {"print-scheme 300 1 2 3", 0}, {"0 print-color", 1},
      {"0 print-scheme", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(runMacroText(ed(), c.macro, "test"), c.result) << c.macro;
  // The tables feed the attribute strings: 0 empties them, entries read 0.
  EXPECT_EQ(runMacroText(ed(), "print-color 3 1 2 3\nprint-scheme 0 3 0 0\n", "test"), 1);
  // Text without hilighting prints in scheme 0, whose foreground was just set to colour 3. The
  // template leaves out the colour number and shows the three components, 1.2.3.
  settings({{"page-y", "1"}, {"scheme-flags", "2"}, {"scheme-order", "F"}, {"start/F", "<%p2%d.%p3%d.%p4%d>"}});
  EXPECT_EQ(print("a\n")[0], "<1.2.3>");
  EXPECT_EQ(runMacroText(ed(), "0 print-color\n", "test"), 1);
  EXPECT_EQ(print("a\n")[0], "<0.0.0>");
}

}  // namespace
}  // namespace jo::test
