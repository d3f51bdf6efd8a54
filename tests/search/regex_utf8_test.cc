// Regular expressions on UTF-8 text: "." and sets take whole characters, a
// byte that is no UTF-8 is one character, matches begin at characters, and
// ignoring case folds letters beyond ASCII. The same patterns on 8-bit text
// keep matching bytes.
#include <gtest/gtest.h>

#include <string>

#include "search/regex_cases.hh"
#include "search/regex_pattern.hh"

namespace jo {
namespace {

// Where a hexadecimal escape would run on into the next letter, the byte
// before it is written in octal ("\377b").
TEST(RegexUtf8, WholeCharactersBoundariesAndCase) {
  const MatchCase cases[] = {
      // "." takes one character, whatever its length.
      {".", "\xe6\x97\xa5", 0, -1, 0, false, 0, 3},
      {"a.c", "a\xe6\x97\245c", 0, -1, RXM_WHOLE, false, 0, 5},
      {"^.\\{3\\}$", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", 0, -1, RXM_WHOLE, false, 0, 9},
      {".", "\xf0\x9f\x98\x80", 0, -1, 0, false, 0, 4},
      // A byte that begins no valid sequence is one character.
      {"a.b", "a\377b", 0, -1, 0, false, 0, 3},
      {"a.b", "a\xe6\227b", 0, -1, 0, false, -1, -1},  // a cut sequence: two characters
      {"a..b", "a\xe6\227b", 0, -1, 0, false, 0, 4},
      {"^.$", "\xc0\xaf", 0, -1, 0, false, -1, -1},      // an overlong form: two bytes
      {"^.$", "\xed\xa0\x80", 0, -1, 0, false, -1, -1},  // a surrogate
      {"^..$", "\xf4\x90\x80\x80", 0, -1, 0, false, -1, -1},
      // Sets, negated ones and ranges beyond ASCII.
      {"[^a]", "\xc3\xa9", 0, -1, 0, false, 0, 2},
      {"[^\xc3\xa9]b", "\xc3\251b", 0, -1, 0, false, -1, -1},  // never from inside the character
      {"[\xc3\xa0-\xc3\xbf]+", "x\xc3\xa0\xc3\xa9\xc3\xbfz", 0, -1, 0, false, 1, 7},
      {"[\xce\xb1-\xcf\x89]+", "ab\xce\xb3\xce\xb4\xce\xb5!", 0, -1, 0, false, 2, 8},
      {"[\xe6\x97\xa5\xe6\x9c\xac]+", "x\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", 0, -1, 0, false, 1, 7},
      {"[a-\xc3\xbf]+", "az\xc3\xa9\xc4\x80", 0, -1, 0, false, 0, 4},
      {"[^[:space:]]+", " \xe6\x97\xa5\xe6\x9c\xac ", 0, -1, 0, false, 1, 7},
      {"[^\\x01-\\x7f]", "ab\xe6\x97\xa5", 0, -1, 0, false, 2, 5},
      {"[\\xff]", "\xc3\xbf\xff", 0, -1, 0, false, 2, 3},  // an escape is a byte
      {"[[:alpha:]]+", "na\xc3\xafve!", 0, -1, 0, false, 0, 6},
      // A repetition repeats the whole character.
      {"\xc3\xa9*", "\xc3\xa9\xc3\xa9x", 0, -1, 0, false, 0, 4},
      {"\xe6\x97\xa5\\{2\\}", "\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5", 0, -1, 0, false, 0, 6},
      {"x\xc3\xa9+", "x\xc3\xa9\xa9", 0, -1, 0, false, 0, 3},
      // Literal text, and where a match may begin.
      {"\xe6\x9c\xac\xe8\xaa\x9e", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", 0, -1, 0, false, 3, 9},
      {"\\xa9", "\xc3\xa9", 0, -1, 0, false, -1, -1},
      {"\\xa9", "a\xa9", 0, -1, 0, false, 1, 2},
      {".", "a\xe6\x97\xa5", 0, -1, RXM_BACKWARD, false, 1, 4},
      {".", "a\xe6\x97\xa5", 0, 3, RXM_BACKWARD, false, 1, 4},
      // Words: letters beyond ASCII are word characters.
      {"\\w+", "na\xc3\xafve", 0, -1, 0, false, 0, 6},
      {"\\<ve", "na\xc3\xafve", 0, -1, 0, false, -1, -1},
      {"\\W", "a\xe6\x97\xa5!", 0, -1, 0, false, 4, 5},
      {"\\w+", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e x", 0, -1, 0, false, 0, 9},
      {"\\<\xe8\xaa\x9e", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", 0, -1, 0, false, -1, -1},
      {"[[:alpha:]]+", "\xe3\x81\x8b\xe3\x81\xaa!", 0, -1, 0, false, 0, 6},
      {"\\w+", "e\xcc\x81t!", 0, -1, 0, false, 0, 4},    // a combining accent stays in its word
      {"\\l", "\xe6\x97\xa5", 0, -1, 0, false, -1, -1},  // no case, no lower-case letter
      // Ignoring case.
      {"\xc3\xa9", "\xc3\x89", 0, -1, 0, true, 0, 2},
      {"caf\xc3\x89", "CAF\xc3\xa9", 0, -1, 0, true, 0, 5},
      {"\xc3\xbf", "\xc5\xb8", 0, -1, 0, true, 0, 2},
      {"\xd0\xb4\xd0\xb0", "\xd0\x94\xd0\x90", 0, -1, 0, true, 0, 4},
      {"\xcf\x83", "\xce\xa3", 0, -1, 0, true, 0, 2},
      {"[\xc3\xa0-\xc3\xbe]", "\xc3\x89", 0, -1, 0, true, 0, 2},
      {"[\xc3\xa0-\xc3\xbe]", "\xc3\x89", 0, -1, 0, false, -1, -1},
      {"\xc3\xa9", "\xc3\x89", 0, -1, 0, false, -1, -1},
      {"\xc3\x97", "\xc3\xb7", 0, -1, 0, true, -1, -1},  // the signs have no case
  };
  RegexEnv env;
  env.utf8 = true;
  expectMatches(cases, env);
}

TEST(RegexUtf8, EightBitTextKeepsMatchingBytes) {
  const MatchCase cases[] = {
      {".", "\xe6\x97\xa5", 0, -1, 0, false, 0, 1},
      {"[^a]", "\xc3\xa9", 0, -1, 0, false, 0, 1},
      {"\\xa9", "\xc3\xa9", 0, -1, 0, false, 1, 2},
      {"\\<ve", "na\xc3\xafve", 0, -1, 0, false, 4, 6},
  };
  expectMatches(cases, RegexEnv());
}

// A pattern compiled for one encoding is compiled again for the other.
TEST(RegexUtf8, TheEncodingIsPartOfTheCompiledPattern) {
  RegexPattern rp;
  RegexEnv byte8, utf8;
  utf8.utf8 = true;
  const std::string s = "\xe6\x97\xa5";
  ASSERT_EQ(compilePattern(rp, ".", false, byte8), 0);
  ASSERT_EQ(matchPattern(rp, s.data(), 3, 0, 3, 0, byte8), 1);
  EXPECT_EQ(rp.positions[0].second, 1);
  ASSERT_EQ(compilePattern(rp, ".", false, utf8), 0);
  ASSERT_EQ(matchPattern(rp, s.data(), 3, 0, 3, 0, utf8), 1);
  EXPECT_EQ(rp.positions[0].second, 3);
}

}  // namespace
}  // namespace jo
