// Laying out print pages, driven through print-buffer and print-region with
// a driver of the test's own: pieces, columns, line numbers, headers and
// footers, the "%" codes of device strings and the geometry written back.
#include <gtest/gtest.h>

#include <regex>

#include "print/print_fixture.hh"
#include "search/search_state.hh"

namespace jo::test {
namespace {

using Lines = std::vector<std::string>;

// Small texts are printed into *printer* and compared line by line, so each expected list is a
// picture of the page. The fixture gives a page 10 columns wide, and each test changes only the
// settings it is about, through the registry. Settings last until they are overwritten, so later
// steps in a test build on earlier ones. Most tests go through print(), while those that need a
// region, a buffer name or an encoding prepare the buffer and run the command themselves.
TEST_F(PrintTest, LinesAreCutIntoPiecesOfTheColumnWidth) {
  // With 0x80 in the flags, the last column is kept for the mark in econt, so ten characters no
  // longer fit: nine and the mark, then "0". The final piece has no mark. In the last case the tab
  // runs to column 8, "b" takes the ninth place, and the two-column ^A is split across the pieces.
  struct Case {
    const char* flags;
    const char* text;
    Lines body;
  } cases[] = {
      {"0x100", "1234567890", {"1234567890"}},
      {"0x180", "1234567890", {"123456789>", "0         "}},
      {"0x100", "abcdefghijklmnopqrstu", {"abcdefghij", "klmnopqrst", "u         "}},
      {"0x180", "abcdefghijklmnopqrstu", {"abcdefghi>", "jklmnopqr>", "stu       "}},
      {"0x180", "abc", {"abc       "}},
      {"0x100", "", {"          "}},
      // Tabs and control characters take the columns the screen gives them.
      {"0x100", "a\tb\x01", {"a       b^", "A         "}},
  };
  settings({{"page-y", "3"}, {"econt", ">"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    settings({{"flags", c.flags}});
    Lines got = print(std::string(c.text) + "\n");
    // The page is filled up to three lines with blank ones, so only the lines the case describes
    // are kept.
    got.resize(c.body.size());
    EXPECT_EQ(got, c.body);
  }
}

TEST_F(PrintTest, ColumnsFillTopToBottomAndMissingLinesAreBlank) {
  settings({{"cols", "3"}, {"page-y", "2"}, {"page-x", "2"}, {"vsep", "|"}});
  EXPECT_EQ(print("a\nb\nc\nd\n"), (Lines{"a |c |  ", "b |d |  "}));
  // Three columns of two lines hold six, so the seventh line starts a second page, padded to full
  // size.
  EXPECT_EQ(print("a\nb\nc\nd\ne\nf\ng\n"), (Lines{"a |c |e ", "b |d |f ", "g |  |  ", "  |  |  "}));
}

TEST_F(PrintTest, RowsOfColumnsAreSeparatedByTheSeparatorLine) {
  // Each row is one line high, so a and b share the first and c starts the second. The separator
  // line has "+" where the columns have "|", and the left margin shifts it as well.
  settings({{"cols", "2"},
            {"rows", "2"},
            {"page-y", "1"},
            {"page-x", "2"},
            {"vsep", "|"},
            {"hsep", "-"},
            {"xsep", "+"},
            {"mleft", "1"}});
  EXPECT_EQ(print("a\nb\nc\n"), (Lines{" a |b ", " --+--", " c |  "}));
}

TEST_F(PrintTest, LineNumbersTakeTheWidthOfTheLastNumber) {
  std::string text;
  for (int i = 1; i <= 120; ++i) text += i == 7 ? "seven long line\n" : "x\n";
  settings({{"flags", "0x140"}, {"page-y", "200"}, {"scont", "+"}});
  Lines got = print(text);
  EXPECT_EQ(got[0], "  1 x         ");
  EXPECT_EQ(got[6], "  7 seven long");
  EXPECT_EQ(got[7], "  +  line     ");
  EXPECT_EQ(got[120], "120 x         ");
}

TEST_F(PrintTest, PrintRegionPrintsTheWholeLinesBetweenDotAndMark) {
  settings({{"page-y", "2"}, {"flags", "0x140"}});
  d.setText("one\nt{m}wo\nthree\nfo{|}ur\n");
  run("print-region", {});
  // Asking also removes the driver's key, so the checks below see only later runs.
  EXPECT_TRUE(driverRan());
  // The dot's own line is left out, and the numbers are those of the lines in the buffer, not
  // counted from the region's start.
  EXPECT_EQ(lines(*buffer("*printer*")), (Lines{"2 two       ", "3 three     "}));
  // Dot and mark on one line: nothing printed and the driver never runs.
  d.setText("o{m}n{|}e\n");
  run("print-region", {});
  EXPECT_EQ(d.status(), 1);
  EXPECT_FALSE(driverRan());
  d.setText("one\n");
  ed().curWindow()->markLine = nullptr;
  run("print-region", {});
  EXPECT_EQ(d.message(), "No mark set in this window");
  EXPECT_FALSE(driverRan());
}

TEST_F(PrintTest, ANegativeArgumentWritesTheGeometryBackAndPrintsNothing) {
  settings({{"page-x", "0"}, {"page-y", "0"}, {"paper-x", "80"}, {"paper-y", "66"}, {"mleft", "5"}, {"mright", "5"}});
  print("text\n", "C-u - 1");
  EXPECT_EQ(buffer("*printer*"), nullptr);
  // A size of 0 is worked out from the other one: 80 less two margins of 5 is 70.
  EXPECT_EQ(setting("page-x"), "70");
  EXPECT_EQ(setting("page-y"), "66");
  // The other way round: the paper from the page.
  settings({{"page-x", "20"},
            {"page-y", "10"},
            {"paper-x", "0"},
            {"paper-y", "0"},
            {"cols", "2"},
            {"wsep", "3"},
            {"mtop", "2"},
            {"mbottom", "1"}});
  print("text\n", "C-u - 1");
  // The side margins of 5 are still set: two columns of 20, a gap of 3 and the margins make 53.
  // Downwards, 10 and the margins of 2 and 1 make 13.
  EXPECT_EQ(setting("paper-x"), "53");
  EXPECT_EQ(setting("paper-y"), "13");
}

TEST_F(PrintTest, EveryDestinationButAFileOrCommandIsThePrintBuffer) {
  for (const char* dest : {"0", "1", "7", "-2", "junk"}) {
    SCOPED_TRACE(dest);
    settings({{"dest", dest}, {"page-y", "1"}});
    EXPECT_EQ(print("hi\n"), (Lines{"hi        "}));
  }
}

TEST_F(PrintTest, HeaderAndFooterLinesFrameEveryPage) {
  // page-y counts body lines only, so with the top margin, one header line and two footer lines
  // each page here has five lines. sol comes before the left margin, and a margin line has nothing
  // else.
  settings({{"flags", "0x130"},
            {"page-y", "1"},
            {"header", "H %n"},
            {"footer", "F1 %b\nF2"},
            {"mleft", "2"},
            {"mtop", "1"},
            {"sol", "<"}});
  d.setText("a\nb\n");
  run("change-buffer-name", {"name"});
  run("print-buffer", {});
  EXPECT_EQ(lines(*buffer("*printer*")), (Lines{"<", "<  H 1", "<  a         ", "<  F1 name", "<  F2", "<", "<  H 2",
                                                "<  b         ", "<  F1 name", "<  F2"}));
  // Without the flags neither is printed.
  settings({{"flags", "0x100"}});
  EXPECT_EQ(print("a\n"), (Lines{"<", "<  a         "}));
}

TEST_F(PrintTest, APieceBeyondThePageEndGoesOnAFurtherPage) {
  settings({{"page-y", "2"}, {"page-x", "3"}, {"sop", "P%n"}});
  // The long line needs three pieces but one line is left on page 1, so "def" and "g" go to page
  // 2.
  EXPECT_EQ(print("ab\nabcdefg\n"), (Lines{"P1", "ab ", "abc", "P2", "def", "g  "}));
}

TEST_F(PrintTest, DeviceStringsExpandTheirCodes) {
  // %n is 0 before the first page and the number of pages at the end. An unknown code such as %q
  // leaves its letter, and a tab becomes one blank.
  settings({{"page-y", "1"},
            {"sof", "start %n %q %% %c%"},
            {"eof", "end %n\tpages"},
            {"eop",
             "\x1c"
             "x-"}});
  EXPECT_EQ(print("a\nb\n"), (Lines{"start 0 q % %", "a         ", "x-", "b         ", "x-", "end 2 pages"}));
  // The time codes come from one clock reading, in their widths.
  settings({{"sof", "%y-%M-%D %h:%m:%s %Y"}, {"eof", ""}, {"eop", ""}});
  // The clock differs on each run, so only the form is matched: %y is the year in four digits, %Y
  // in two.
  const std::string stamp = print("a\n")[0];
  EXPECT_TRUE(std::regex_match(stamp, std::regex(R"(20\d\d-\d\d-\d\d \d\d:\d\d:\d\d \d\d)"))) << stamp;
}

TEST_F(PrintTest, StripRemovesTrailingBlanksOfBodyLines) {
  settings({{"page-y", "2"}, {"page-x", "4"}, {"cols", "2"}, {"vsep", " "}, {"strip", "1"}, {"eol", "$"}});
  // Stripping works on the whole printed line before eol is added: blanks between columns stay,
  // but an empty last column goes together with its separator.
  EXPECT_EQ(print("ab \nc\nd\n"), (Lines{"ab   d$", "c$"}));
}

TEST_F(PrintTest, TheFilterReplacesCharactersAndCountsThemAsOneColumn) {
  // A filter is keyed by the character or its code, and 300 is beyond a byte and changes nothing.
  // Three characters count as three columns, so three blanks fill the six.
  settings({{"page-y", "1"}, {"page-x", "6"}, {"filter/<", "&lt;"}, {"filter/0x41", "[A]"}, {"filter/300", "x"}});
  EXPECT_EQ(print("a<A\n"), (Lines{"a&lt;[A]   "}));
}

TEST_F(PrintTest, OnlyStrictlyPrintableBytesPrintAsThemselvesWhileAJobRuns) {
  settings({{"page-y", "1"}, {"page-x", "12"}});
  // The two escapes take four columns each and \xe9 takes one, so three blanks complete the
  // twelve.
  EXPECT_EQ(print("\x85\xe9\x7f\n"), (Lines{"\\x85\xe9\\x7F   "}));
  // The screen's own table is back as it was.
  const auto& cls = ed().search.tables.displayClass;
  EXPECT_TRUE(cls[0x85] & 0x10);
  EXPECT_FALSE(cls[0x85] & 0x40);
  // In UTF-8 text those bytes are parts of characters and pass through,
  // one column a character.
  d.setText("\xe2\x82\xac\n");
  ed().curBuffer()->encoding = TextEncoding::Utf8;
  run("print-buffer", {});
  EXPECT_EQ(lines(*buffer("*printer*")), (Lines{"\xe2\x82\xac           "}));
}

}  // namespace
}  // namespace jo::test
