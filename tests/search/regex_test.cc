// The regular-expression engine: spans and groups of many patterns, and the
// compile errors.
#include <gtest/gtest.h>

#include <string>

#include "core/char_tables.hh"
#include "search/regex_cases.hh"
#include "search/regex_pattern.hh"

namespace jo {
namespace {

// A pattern goes through compilePattern and then matchPattern, and the outcome is read from the
// same RegexPattern: positions[0] is the whole match, the later entries are the groups. Compiling
// gives 0 or an error code; matching gives 1 for a match, 0 for none and -1 when the work was cut
// short. The RegexEnv given to both calls carries the tables, the word mask, the abort poll and
// the step count after which states are remembered. The first tests check results and errors, the
// last ones that the work stays bounded and that remembering states changes no result.
TEST(Regex, MatchesSpansAndGroups) {
  // The longer alternative wins wherever it stands: a\|ab on "abc" gives 0-2, not 0-1. A group in
  // a repetition reports its last round, so \(a*\)*b on "aab" ends with the empty round 2-2. A
  // group that the last round passed by keeps its older span: \(\(a\)\|b\)* on "ab" gives 1-2 for
  // the outer group and 0-1 for the inner.
  const MatchCase cases[] = {
      {"a*", "aaa", 0, -1, 0, false, 0, 3},
      {"a\\|ab", "abc", 0, -1, 0, false, 0, 2},
      {"x*", "abc", 0, -1, 0, false, 0, 0},
      {"^b", "ab", 1, -1, 0, false, -1, -1},
      {"^b", "a\nb", 0, -1, 0, false, -1, -1},
      {"a$", "xa\nb", 0, -1, 0, false, 1, 2},
      {"\\(a\\)\\(b\\)\\2\\1", "abba", 0, -1, 0, false, 0, 4, "0-1 1-2"},
      {"[]a]", "x]", 0, -1, 0, false, 1, 2},
      {"[]a]", "xa", 0, -1, 0, false, 1, 2},
      {"[^a]", "a\n", 0, -1, 0, false, 1, 2},
      {"[^a]", "a", 0, -1, 0, false, -1, -1},
      {"a\\{2,3\\}", "aaaa", 0, -1, 0, false, 0, 3},
      {"a\\{2\\}", "aaaa", 0, -1, 0, false, 0, 2},
      {"a\\{2,\\}", "aaaa", 0, -1, 0, false, 0, 4},
      {"ba\\{,2\\}", "baaa", 0, -1, 0, false, 0, 3},
      {"[a-c]", "xB", 0, -1, 0, true, 1, 2},
      {"\\u", "ab", 0, -1, 0, true, -1, -1},
      {"\\u", "aB", 0, -1, 0, true, 1, 2},
      {"abc", "xABC", 0, -1, 0, true, 1, 4},
      {"abc", "xABC", 0, -1, 0, false, -1, -1},
      {"a+", "baa", 0, -1, 0, false, 1, 3},
      {"colou?r", "color colour", 6, -1, 0, false, 6, 12},
      {"a.c", "abc", 0, -1, RXM_WHOLE, false, 0, 3},
      {"a.c", "abcd", 0, -1, RXM_WHOLE, false, -1, -1},
      {".", "\n", 0, -1, 0, false, -1, -1},
      {"a", "aXa", 0, 3, RXM_BACKWARD, false, 2, 3},
      {"\\(a*\\)*b", "aab", 0, -1, 0, false, 0, 3, "2-2"},
      {"\\(ab\\|a\\)\\(bc\\|c\\)*", "abc", 0, -1, 0, false, 0, 3, "0-2 2-3"},
      {"\\(x\\)\\|y", "y", 0, -1, 0, false, 0, 1, "x"},
      {"\\<foo\\>", "afoo foo", 0, -1, 0, false, 5, 8},
      {"\\bo", "fo o", 0, -1, 0, false, 3, 4},
      {"o\\B", "o oo", 0, -1, 0, false, 2, 3},
      {"foo\\>", "foo", 0, -1, 0, false, 0, 3},
      {"\\`a", "aa", 0, -1, RXM_BUF_START, false, 0, 1},
      {"\\`a", "aa", 0, -1, 0, false, -1, -1},
      {"a\\'", "aa", 0, -1, RXM_BUF_END, false, 1, 2},
      {"a\\'", "aa", 0, -1, 0, false, -1, -1},
      {"\\d+", "ab123c", 0, -1, 0, false, 2, 5},
      {"\\D\\S\\s", "1ab c", 0, -1, 0, false, 1, 4},
      {"\\h*", "fg", 0, -1, 0, false, 0, 1},
      {"\\m\\M", "a!", 0, -1, 0, false, 0, 2},
      {"\\a\\A", "5b6", 0, -1, 0, false, 1, 3},
      {"\\l\\L", "aB", 0, -1, 0, false, 0, 2},
      {"\\w+", "_ab1 ", 0, -1, 0, false, 1, 4},
      {"\\W", "ab c", 0, -1, 0, false, 2, 3},
      {"[[:digit:]]+", "ab42", 0, -1, 0, false, 2, 4},
      {"[[:alpha:][:space:]]*", "ab c1", 0, -1, 0, false, 0, 4},
      {"[[:upper:]]", "aB", 0, -1, 0, false, 1, 2},
      {"[[:punct:]]", "a,", 0, -1, 0, false, 1, 2},
      {"[[:foo:]]", "o]", 0, -1, 0, false, 0, 2},
      {"[[:foo:]]", "x[]", 0, -1, 0, false, 1, 3},
      {"[\\d_]+", "a1_2", 0, -1, 0, false, 1, 4},
      {"[^\\s]+", "  ab ", 0, -1, 0, false, 2, 4},
      {"[a\\-z]", "-", 0, -1, 0, false, 0, 1},
      {"[a-]", "-", 0, -1, 0, false, 0, 1},
      {"\\x41\\t", "xA\t", 0, -1, 0, false, 1, 3},
      {"\\e\\f\\g\\n\\r\\v", "\x1b\f\a\n\r\v", 0, -1, 0, false, 0, 6},
      {"\\q\\.", "q.", 0, -1, 0, false, 0, 2},
      {"*a", "*a", 0, -1, 0, false, 0, 2},
      {"^*", "*", 0, -1, 0, false, 0, 1},
      {"a^", "a^", 0, -1, 0, false, 0, 2},
      {"\\(^a\\)", "a", 0, -1, 0, false, 0, 1, "0-1"},
      {"\\(a\\1\\)", "a1", 0, -1, 0, false, 0, 2, "0-2"},
      {"a*+", "aa", 0, -1, 0, false, 0, 2},
      {"x\\|", "ab", 0, -1, 0, false, 0, 0},
      {"\\(a\\|b\\)*c", "ababc", 0, -1, 0, false, 0, 5, "3-4"},
      {"\\(a*\\)\\1b", "b", 0, -1, 0, false, 0, 1, "0-0"},
      {"\\(a\\)*", "b", 0, -1, 0, false, 0, 0, "x"},
      {"a\nb", "xa\nb", 0, -1, 0, false, 1, 4},
      {"\\(a\\)\\|b", "b", 0, -1, 0, false, 0, 1, "x"},
      {"\\(\\(a\\)\\|b\\)*", "ab", 0, -1, 0, false, 0, 2, "1-2 0-1"},
      {"a\\{0\\}b", "ab", 0, -1, 0, false, 1, 2},
      {"", "abc", 1, -1, 0, false, 1, 1},
      // A match may begin with the byte 0, which lines can hold.
      {".x", std::string("\0x", 2), 0, -1, 0, false, 0, 2},
  };
  // A failed ASSERT in the helper returns from the helper, so the rows after it are not tried.
  expectMatches(cases, RegexEnv());
}

// An empty line may have no text at all: matching there must not touch it.
TEST(Regex, EmptyBackReferenceOnALineWithoutText) {
  RegexPattern rp;
  RegexEnv env;
  ASSERT_EQ(compilePattern(rp, "\\(\\)*\\1", false, env), 0);
  // The starred group matches nothing, so the back reference has zero bytes to compare and the
  // match is the empty span 0-0.
  EXPECT_EQ(matchPattern(rp, nullptr, 0, 0, 0, 0, env), 1);
  EXPECT_EQ(rp.positions[0].first, 0);
  EXPECT_EQ(rp.positions[0].second, 0);
}

// Only nine groups can be read back, but a pattern may hold many more.
TEST(Regex, BackReferenceInAPatternOfManyGroups) {
  std::string pattern, subject;
  for (int i = 0; i < 40; ++i) pattern += "\\(a\\)";
  pattern += "\\1";
  // Forty groups take one character each and \1 takes one more, so the match needs all 41.
  subject.assign(41, 'a');
  RegexPattern rp;
  RegexEnv env;
  env.memoAfterSteps = 0;  // states are remembered from the first step
  ASSERT_EQ(compilePattern(rp, pattern, false, env), 0);
  ASSERT_EQ(matchPattern(rp, subject.data(), 41, 0, 41, 0, env), 1);
  EXPECT_EQ(rp.positions[0].second, 41);
}

// A repetition with nothing before it is an error when written \{2\}, even after ^, although a
// leading * is plain text. A back reference to a group that has not begun is error 10, while \1
// inside group 1 itself is the digit. The escape \x needs two hexadecimal digits: too few at the
// end of the pattern give 2, a wrong digit or the value 0 gives 7.
TEST(Regex, CompileErrors) {
  const struct {
    const char* pattern;
    int code;
  } cases[] = {
      {"\\2\\(a\\)", 10}, {"[z-a]", 5},      {"[abc", 3},     {"[", 3},       {"a\\{2", 9},
      {"\\{2\\}", 9},     {"a\\{3,2\\}", 9}, {"a\\{x\\}", 9}, {"a\\{\\}", 9}, {"\\(", 4},
      {"\\(a\\|b", 4},    {"a\\)", 8},       {"abc\\", 2},    {"\\x4", 2},    {"\\x", 2},
      {"\\x4g", 7},       {"\\xg1", 7},      {"\\x00", 7},    {"[a-\\d]", 5}, {"^\\{2\\}", 9},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    RegexPattern rp;
    EXPECT_EQ(compilePattern(rp, c.pattern, false, {}), c.code);
    EXPECT_FALSE(rp.compiled());
    // Matching with a pattern that failed to compile is allowed and finds nothing.
    EXPECT_EQ(matchPattern(rp, "a", 1, 0, 1, 0, {}), 0);
  }
  EXPECT_STREQ(regexErrorText(11), "Too many nested groups (\\(...\\))");
  EXPECT_STREQ(regexErrorText(2), "Trailing \\");
}

TEST(Regex, NestingLimitIsNineteen) {
  // Calling nested(2) gives \(\(a\)\). The limit is on depth, not on the number of groups: forty
  // groups side by side compile.
  auto nested = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "\\(";
    s += "a";
    for (int i = 0; i < n; ++i) s += "\\)";
    return s;
  };
  RegexPattern rp;
  EXPECT_EQ(compilePattern(rp, nested(19), false, {}), 0);
  EXPECT_EQ(rp.groups, 19);
  EXPECT_EQ(matchPattern(rp, "a", 1, 0, 1, 0, {}), 1);
  // Every level encloses the same single a, so even the innermost group spans 0-1.
  EXPECT_EQ(rp.positions[19], std::make_pair(0, 1));
  EXPECT_EQ(compilePattern(rp, nested(20), false, {}), 11);
}

TEST(Regex, FlagsAndLineEndCounts) {
  const struct {
    const char* pattern;
    // Bits named in neither column are not checked, so a row pins down only the flags it is about.
    // RXF_ANCHORED needs every alternative anchored, so ^a\|b lacks it.
    uint8_t flagsSet, flagsClear;
    // Alternatives count by the larger one: a, line end, b against three line ends gives 3. Parts
    // in a row add up, and a negated set, \s and \W can each take a line end, so [^a]\s\W gives 3.
    // A back reference counts what its group may hold, hence 2 for \(\n\)\1.
    int newlines;
  } cases[] = {
      {"x*", RXF_NO_FILTER, RXF_ANCHORED, 0},
      {"abc", 0, RXF_NO_FILTER | RXF_ANCHORED, 0},
      {"^a\\|\\`b", RXF_ANCHORED, RXF_NO_FILTER, 0},
      {"^a\\|b", 0, RXF_ANCHORED, 0},
      {"a\nb\\|\n\n\n", 0, 0, 3},
      {"[^a]\\s\\W", 0, 0, 3},
      {".*$", RXF_NO_FILTER, 0, 0},
      {"\\(\n\\)\\1", 0, 0, 2},
      {"\\w", RXF_TABLE_FIRST, 0, 0},
      {"\\h", 0, RXF_TABLE_FIRST, 0},
      {"a\\'", RXF_BUF_END, 0, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    RegexPattern rp;
    ASSERT_EQ(compilePattern(rp, c.pattern, false, {}), 0);
    EXPECT_EQ(rp.flags & c.flagsSet, c.flagsSet);
    EXPECT_EQ(rp.flags & c.flagsClear, 0);
    EXPECT_EQ(rp.newlines, c.newlines);
  }
}

TEST(Regex, WordMaskAndTablesDecideClasses) {
  CharTables tb;
  RegexEnv env;
  // The environment holds only a pointer, so tb has to outlive the calls that use env.
  env.tables = &tb;
  env.wordMask = WCLASS_LOWER;
  RegexPattern rp;
  ASSERT_EQ(compilePattern(rp, "\\w", false, env), 0);
  // With the mask at lower-case letters alone, a digit is no word character.
  EXPECT_EQ(matchPattern(rp, "1", 1, 0, 1, 0, env), 0);
  EXPECT_EQ(matchPattern(rp, "a", 1, 0, 1, 0, env), 1);
  // The same text is not compiled again, but the first set follows the mask.
  env.wordMask = 7;
  // This call is needed after the mask changes: a first set still made for lower-case letters
  // would rule out "1" as a start.
  ASSERT_EQ(compilePattern(rp, "\\w", false, env), 0);
  EXPECT_EQ(matchPattern(rp, "1", 1, 0, 1, 0, env), 1);
  // A case pair added to the tables folds with ignore case.
  tb.caseFlip[0xc0] = 0xe0;
  tb.caseFlip[0xe0] = 0xc0;
  // The pattern text is new, so this really compiles, and does so after the pair was entered in
  // both directions.
  ASSERT_EQ(compilePattern(rp, "\xc0", true, env), 0);
  EXPECT_EQ(matchPattern(rp, "\xe0", 1, 0, 1, 0, env), 1);
}

TEST(Regex, NestedRepetitionStaysLinear) {
  RegexPattern rp;
  ASSERT_EQ(compilePattern(rp, "\\(a*\\)*b", false, {}), 0);
  // Without a b every way of sharing out the a's between the two stars fails, and their number
  // doubles with each further a. No time is measured here: a matcher that tried them all would
  // show as a test that hangs.
  std::string s(3000, 'a');
  EXPECT_EQ(matchPattern(rp, s.data(), static_cast<int>(s.size()), 0, static_cast<int>(s.size()), 0, {}), 0);
  s += 'b';
  ASSERT_EQ(matchPattern(rp, s.data(), static_cast<int>(s.size()), 0, static_cast<int>(s.size()), 0, {}), 1);
  // The 3000 a's and the b at the end make the span 0-3001.
  EXPECT_EQ(rp.positions[0], std::make_pair(0, 3001));
}

TEST(Regex, AbortStopsBackReferenceBlowUp) {
  RegexPattern rp;
  ASSERT_EQ(compilePattern(rp, "\\(a*\\)*\\1b", false, {}), 0);
  std::string s(60, 'a');
  int polls = 0;
  RegexEnv env;
  env.ctx = &polls;
  // The lambda captures nothing and reaches the counter through ctx. It answers true from the
  // fourth poll on, and the match must then return -1.
  env.pollAbort = [](void* ctx) { return ++*static_cast<int*>(ctx) > 3; };
  EXPECT_EQ(matchPattern(rp, s.data(), 60, 0, 60, 0, env), -1);
}

// Remembering dead states must not change a result: with back references
// the matcher runs with the memory on from the first step and with it off,
// on every subject over {a, b} up to eight characters.
TEST(Regex, RememberedStatesKeepBackReferenceResults) {
  const char* patterns[] = {
      "\\(a*\\)*\\1b",       "\\(a\\|b\\)*\\1",       "\\(a*\\)\\(b*\\)\\2\\1",
      "\\(\\(a*\\)b\\)*\\2", "\\(a\\{1,2\\}\\)*b\\1", "\\(ab*\\)*\\1\\|b",
  };
  RegexEnv always, never;
  // Zero turns the memory on at once; the huge count below is never reached on such short
  // subjects, which keeps it off.
  always.memoAfterSteps = 0;
  never.memoAfterSteps = 1L << 60;
  for (const char* pattern : patterns) {
    RegexPattern a, b;
    ASSERT_EQ(compilePattern(a, pattern, false, always), 0) << pattern;
    ASSERT_EQ(compilePattern(b, pattern, false, never), 0) << pattern;
    for (int len = 0; len <= 8; ++len) {
      // The bits of the number spell the subject, lowest bit first: with len 3, the value 6 gives
      // "abb". Lengths 0 to 8 make 511 subjects for each pattern.
      for (int bits = 0; bits < (1 << len); ++bits) {
        std::string s;
        for (int k = 0; k < len; ++k) s += (bits >> k) & 1 ? 'b' : 'a';
        int ra = matchPattern(a, s.data(), len, 0, len, 0, always);
        int rb = matchPattern(b, s.data(), len, 0, len, 0, never);
        ASSERT_EQ(ra, rb) << pattern << " on " << s;
        if (ra == 1) {
          EXPECT_EQ(a.positions[0], b.positions[0]) << pattern << " on " << s;
          // The groups are compared too, since a wrongly dropped state could leave the whole span
          // the same and still change how the groups share it.
          EXPECT_EQ(groupString(a), groupString(b)) << pattern << " on " << s;
        }
      }
    }
  }
}

// The work a back-reference pattern takes stays bounded: the remembered
// states fold the short line, and a line that would still multiply gives up
// (tooComplex) instead of running on until the abort key.
TEST(Regex, BackReferenceWorkIsBounded) {
  struct Case {
    const char* pattern;
    int length;
    int result;
    bool tooComplex;
  };
  // Neither subject holds the b that the pattern needs. The first search must run to its end and
  // say 0; the second may stop early, but has to say so with -1 and tooComplex.
  const Case cases[] = {
      {"\\(a*\\)*\\1b", 30, 0, false},
      {"\\(\\(a*\\)*\\)*\\1\\2b", 300, -1, true},
  };
  for (const auto& c : cases) {
    RegexPattern rp;
    int polls = 0;
    RegexEnv env;
    env.ctx = &polls;
    // An abort gives -1 as well, but it would take the 1001st poll. The check that polls stays
    // within 1000 therefore shows that the matcher stopped by itself.
    env.pollAbort = [](void* ctx) { return ++*static_cast<int*>(ctx) > 1000; };
    ASSERT_EQ(compilePattern(rp, c.pattern, false, env), 0);
    std::string s(c.length, 'a');
    EXPECT_EQ(matchPattern(rp, s.data(), c.length, 0, c.length, 0, env), c.result) << c.pattern;
    EXPECT_EQ(rp.tooComplex, c.tooComplex) << c.pattern;
    EXPECT_LE(polls, 1000) << c.pattern;
  }
}

}  // namespace
}  // namespace jo
