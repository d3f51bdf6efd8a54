// The search operations other parts call, the string functions for macros,
// and the character tables.
#include <gtest/gtest.h>

#include "core/char_tables.hh"
#include "core/commands.hh"
#include "search/buffer_search.hh"
#include "search/regex_api.hh"
#include "search/search_fixture.hh"
#include "search/search_state.hh"

namespace jo {
namespace {

// Checks buffer searches, matching and replacing in plain strings, character tables and refused
// replacements against exact results. The fixture starts a fresh editor for each of its tests, and
// its helper installs a pattern before running it. Within a test the calls share the editor's
// search state, so many expectations read the match, region or groups left by the call just
// before, and their order matters.
class SearchApi : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(d.start()); }
  int search(std::string_view pattern, bool magic, bool ignoreCase, bool backward = false, int n = 1) {
    // A refused pattern gives -9, which no test expects, so it cannot pass for the 1 of a match or
    // the 0 of none.
    if (setSearchString(d.ed(), pattern, magic, ignoreCase, false)) return -9;
    return runSearch(d.ed(), n, backward, false, true);
  }
  test::EditorDriver d;
};

TEST_F(SearchApi, ExactSearchCrossesLineEndsAndFoldsCase) {
  d.setText("{|}xa\nb");
  EXPECT_EQ(search("a\nb", false, false), 1);
  EXPECT_EQ(d.markedText(), "xa\nb{|}");
  EXPECT_EQ(d.ed().search.match.text, "a\nb");

  d.setText("{|}xABC");
  EXPECT_EQ(search("abc", false, true), 1);
  EXPECT_EQ(d.markedText(), "xABC{|}");
  d.setText("{|}xABC");
  EXPECT_EQ(search("abc", false, false), 0);

  d.setText("ab\ncd{|}");
  EXPECT_EQ(search("b\nc", false, false, true), 1);
  EXPECT_EQ(d.markedText(), "a{|}b\ncd");
  // A pattern that is one line end matches the last line's end.
  d.setText("a{|}");
  EXPECT_EQ(search("\n", false, false), 1);
}

TEST_F(SearchApi, AMatchIsShownAsTheRegion) {
  d.setText("x\n{|}ab cd");
  ASSERT_EQ(search("cd", false, false), 1);
  const RegionDisplay& r = d.ed().exec.region;
  EXPECT_EQ(r.state, REGION_SHOWN | REGION_DEFINED | REGION_MOVED);
  EXPECT_EQ(r.buffer, d.ed().curBuffer());
  // Line numbers count from 0, so the second line is 1. The mark is at the match's start, offset
  // 3, and the dot at its end, 5.
  EXPECT_EQ(r.markLineNo, 1);
  EXPECT_EQ(r.markOffset, 3);
  EXPECT_EQ(r.dotOffset, 5);
  EXPECT_TRUE(d.ed().curWindow()->updateFlags & UPD_REGION);
}

TEST_F(SearchApi, SearchBufferResults) {
  d.setText("ab {|}ab ab");
  MatchSpan m;
  ASSERT_EQ(searchBuffer(d.ed(), "ab", 0, SRCH_EXACT | SRCH_BACKWARD, &m), 1);
  // Exact backward searches give the end first.
  EXPECT_EQ(m.start.offset, 2);
  EXPECT_EQ(m.end.offset, 0);
  ASSERT_EQ(searchBuffer(d.ed(), "a\\(b\\)", 0, SRCH_REGEX, &m), 1);
  EXPECT_EQ(m.start.offset, 0);
  EXPECT_EQ(m.end.offset, 2);
  EXPECT_EQ(d.ed().search.match.groupCount, 1);
  // Both patterns are malformed, yet the codes differ: -2 for the open bracket and -1 for the open
  // brace, while 0 below means a valid pattern with no match.
  EXPECT_EQ(searchBuffer(d.ed(), "a[", 0, SRCH_REGEX | SRCH_QUIET, &m), -2);
  EXPECT_EQ(searchBuffer(d.ed(), "a\\{", 0, SRCH_REGEX | SRCH_QUIET, &m), -1);
  EXPECT_EQ(searchBuffer(d.ed(), "zz", 0, 0, &m), 0);
  // Another part's pattern leaves the user's search string alone.
  EXPECT_FALSE(d.ed().search.hasPattern);
  d.ed().search.pattern = "ab";
  EXPECT_EQ(searchBuffer(d.ed(), d.ed().search.pattern, 0, 0, &m), 1);
  EXPECT_TRUE(d.ed().search.hasPattern);
}

TEST_F(SearchApi, WordMaskOfTheBufferDecidesWordClass) {
  d.setText("{|}1a");
  // With only lower-case letters in the mask, \w passes over 1 and matches a, so the dot ends at
  // offset 2. Mask 7 takes digits too, and the match stops after 1.
  d.ed().curBuffer()->charMask = WCLASS_LOWER;
  EXPECT_EQ(search("\\w", true, false), 1);
  EXPECT_EQ(d.markedText(), "1a{|}");
  d.setText("{|}1a");
  d.ed().curBuffer()->charMask = 7;
  EXPECT_EQ(search("\\w", true, false), 1);
  EXPECT_EQ(d.markedText(), "1{|}a");
}

TEST_F(SearchApi, BufferEndEscapeMatchesOnlyAtTheEnd) {
  d.setText("{|}a\na");
  // The buffer's text closes with a line end, so even the last a is not at the buffer's end. The
  // bare escape matches on the head line, past the last text line.
  EXPECT_EQ(search("a\\'", true, false), 0);
  EXPECT_EQ(search("\\'", true, false), 1);
  EXPECT_EQ(d.ed().curWindow()->dotLine, d.ed().curBuffer()->head);
}

TEST_F(SearchApi, StringMatchAndGroupValues) {
  Editor& ed = d.ed();
  std::string v;
  EXPECT_FALSE(matchGroupValue(ed, 0, v));
  EXPECT_EQ(regexMatchString(ed, "abc", "a\\(.\\)c", false), 1);
  ASSERT_TRUE(matchGroupValue(ed, 0, v));
  EXPECT_EQ(v, "abc");
  ASSERT_TRUE(matchGroupValue(ed, 1, v));
  EXPECT_EQ(v, "b");
  EXPECT_FALSE(matchGroupValue(ed, 2, v));
  // The pattern has to cover the whole string: a.c fits abc but not abcd. The failed match also
  // clears the groups, so group 0 has no value afterwards.
  EXPECT_EQ(regexMatchString(ed, "abcd", "a.c", false), 0);
  EXPECT_FALSE(matchGroupValue(ed, 0, v));
  EXPECT_EQ(regexMatchString(ed, "ABC", "abc", true), 1);
  EXPECT_EQ(regexMatchString(ed, "a", "\\(", false), -1);
  EXPECT_EQ(d.message(), "[Regex Error: Open group (\\(...\\))]");
}

TEST_F(SearchApi, StringReplace) {
  const struct {
    const char *subject, *pattern, *repl, *want;
  } cases[] = {
      {"a-b-c", "-", "+", "a+b+c"},
      {"abc", "\\(b\\)", "[\\1]", "a[b]c"},
      {"abc", "x*", "-", "-a-b-c-"},
      {"aaa", "^a", "b", "baa"},
      {"ab", "\\(a\\)\\(x\\)*", "<\\2\\&\\t>", "<a\t>b"},
      {"ab", "a", "\\u1", "u1b"},
  };
  for (auto& c : cases) {
    std::string out;
    ASSERT_EQ(regexReplaceString(d.ed(), c.subject, c.pattern, c.repl, false, out), 1);
    EXPECT_EQ(out, c.want) << c.pattern;
  }
  std::string out;
  EXPECT_EQ(regexReplaceString(d.ed(), std::string(600, 'a'), "a", "bb", false, out), 1);
  // The full result would be 1200 characters; it is cut at 1023 and the call still returns 1.
  EXPECT_EQ(out.size(), 1023u);
  EXPECT_EQ(regexReplaceString(d.ed(), "a", "[", "", false, out), -1);
}

TEST(CharTables, ListingAndChanges) {
  CharTables tb;
  EXPECT_EQ(charMaskList(tb, charMaskFlags("1")), "_");
  EXPECT_EQ(charMaskList(tb, charMaskFlags("s")), "'-.");
  EXPECT_EQ(charMaskList(tb, charMaskFlags("a")).substr(0, 4), "AaBb");
  EXPECT_EQ(charMaskList(tb, charMaskFlags("w")), std::string("\x1c\x01\t\n\v\f\r ", 8));
  EXPECT_EQ(charMaskList(tb, charMaskFlags("k")), "");

  charMaskChange(tb, charMaskFlags("1"), 1, "$");
  EXPECT_TRUE(tb.isWord('$', WCLASS_USER1));
  charMaskChange(tb, charMaskFlags("1"), -1, "$");
  EXPECT_FALSE(tb.isWord('$', WCLASS_USER1));

  charMaskChange(tb, charMaskFlags("a"), 1, "\xc0\xe0");
  EXPECT_EQ(tb.toLower(0xc0), 0xe0);
  EXPECT_EQ(tb.toUpper(0xe0), 0xc0);
  charMaskChange(tb, charMaskFlags("a"), -1, "\xc0\xe0");
  EXPECT_FALSE(tb.isLetter(0xc0));

  charMaskChange(tb, charMaskFlags("k"), 1, "ab");
  EXPECT_EQ(tb.keyTranslation['a'], 'b');
  EXPECT_EQ(charMaskList(tb, charMaskFlags("k")), "ab");
  charMaskChange(tb, charMaskFlags("k"), 1, "");
  EXPECT_TRUE(tb.keyTranslation.empty());

  // The pair is the display character, then the internal one. The two tables mirror each other: x
  // maps to y inside, and y back to x on display.
  charMaskChange(tb, charMaskFlags("M"), 1, "xy");
  EXPECT_EQ(tb.toInternal['x'], 'y');
  EXPECT_EQ(tb.toDisplay['y'], 'x');
  EXPECT_EQ(charMaskList(tb, charMaskFlags("L")), "x");
  EXPECT_EQ(charMaskList(tb, charMaskFlags("M")), "xy");
  // The escaped byte 0 is a character like any other.
  charMaskChange(tb, charMaskFlags("2"), 1, "\x1c\x01");
  EXPECT_TRUE(tb.wordClass[0] & 0x20);
}

TEST(CharTables, DefaultClasses) {
  CharTables tb;
  EXPECT_EQ(tb.displayClass['@'] & DCLASS_TOKEN, 1);
  EXPECT_EQ(tb.displayClass['7'] & DCLASS_TOKEN, 8);
  EXPECT_EQ(tb.displayClass['x'] & DCLASS_TOKEN, 10);
  EXPECT_TRUE(tb.displayClass[0x85] & DCLASS_DISPLAY);
  EXPECT_FALSE(tb.displayClass[0x85] & DCLASS_PRINT);
  EXPECT_FALSE(tb.displayClass[0] & DCLASS_POKE);
  EXPECT_TRUE(tb.isWord('7', 7));
  EXPECT_FALSE(tb.isWord('_', 7));
}

TEST_F(SearchApi, SetCharMaskRefusesCaseFlags) {
  if constexpr (kReducedBuild) GTEST_SKIP();
  // The answers are queued first because the command reads them as it runs.
  d.keys("\"u\" return");
  EXPECT_EQ(cmd::setCharMask(d.ed(), 1, 1), 0);
  EXPECT_EQ(d.message(), "[Cannot set flags u, l, A, L or U]");
  d.keys("\"1\" return \"$\" return");
  EXPECT_EQ(cmd::setCharMask(d.ed(), 1, 1), 1);
  EXPECT_TRUE(isWordChar(d.ed(), '$') == false);
  d.ed().curBuffer()->charMask = 0x17;
  EXPECT_TRUE(isWordChar(d.ed(), '$'));
}

}  // namespace
}  // namespace jo

namespace jo {
namespace {

TEST(ReplaceRefusals, ProtectedNarrowAndViewLines) {
  const struct {
    uint16_t lineFlag;
    bool view;
    const char* message;
  } cases[] = {
      {LINE_PROTECTED, false, "[Protected line in matched string!]"},
      {LINE_NARROW_MARKER, false, "[Narrow in matched string!]"},
      {0, true, "[Command illegal in VIEW mode]"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.message);
    test::EditorDriver d;
    ASSERT_TRUE(d.start());
    test::bindSearchKeys(d.ed());
    d.setText("{|}ab\ncd");
    d.ed().curBuffer()->firstLine()->next->flags |= c.lineFlag;
    if (c.view) d.ed().curBuffer()->modes.set(Mode::View);
    // Backslashes are halved twice: four here reach the editor as two, and its quoted string
    // leaves one, so the pattern holds \n.
    d.press("esc r \"b\\\\nc\" return \"x\" return");
    EXPECT_EQ(d.text(), "ab\ncd\n");
    EXPECT_EQ(d.message(), c.message);
    EXPECT_EQ(d.status(), 0);
  }
}

}  // namespace
}  // namespace jo
