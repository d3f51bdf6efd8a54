// Plain literals take a scan of their own instead of the backtracking
// matcher; it must find what the matcher finds. The same literal inside a
// group goes through the matcher, so every case is answered both ways.
#include <gtest/gtest.h>

#include <string>

#include "search/regex_pattern.hh"

namespace jo {
namespace {

struct Literal {
  const char* pattern;
  bool foldsWide;  // a letter beyond ASCII: UTF-8 text ignoring case takes the matcher
};

TEST(RegexLiteral, ScanFindsWhatTheMatcherFinds) {
  const Literal literals[] = {
      {"needle", false},
      {"a", false},
      {"aa", false},
      {"aab", false},
      {"Ab", false},
      {"a-b", false},
      {"\\.", false},
      {"\xe6\x97\xa5", false},      // a character without case
      {"\xa9", false},              // a byte that is no character
      {"\xc3\xa9t\xc3\xa9", true},  // letters beyond ASCII
      {"t\xc3\xa9", true},
  };
  const std::string subjects[] = {
      "",
      "needle",
      "a needle",
      "NEEDLE and Needle",
      "needlneedle",
      "aaab aab",
      "Ab aB ab AB",
      "a-b-a-b.",
      "\xc3\xa9t\xc3\xa9 \xc3\x89T\xc3\x89 t\xc3\xa9",
      "\xe6\x97\xa5\xe6\x97\xa5x\xe6\x97\xa5",
      "a\xc3\xa9\xa9 \xa9",
      "x\xe6\x97\xa5\xa5",
  };
  for (bool utf8 : {false, true})
    for (bool ignoreCase : {false, true})
      for (const Literal& lit : literals) {
        RegexEnv env;
        env.utf8 = utf8;
        RegexPattern fast, full;
        std::string grouped = std::string("\\(") + lit.pattern + "\\)";
        ASSERT_EQ(compilePattern(fast, lit.pattern, ignoreCase, env), 0);
        ASSERT_EQ(compilePattern(full, grouped, ignoreCase, env), 0);
        SCOPED_TRACE(std::string("literal ") + lit.pattern + (utf8 ? " utf8" : " 8-bit") +
                     (ignoreCase ? " ignoring case" : " exact"));
        EXPECT_EQ(fast.literal.empty(), utf8 && ignoreCase && lit.foldsWide);
        EXPECT_TRUE(full.literal.empty());
        for (const std::string& s : subjects) {
          const int len = static_cast<int>(s.size());
          for (int from = 0; from <= len; ++from)
            for (int to = from; to <= len; ++to)
              for (int flags : {0, RXM_BACKWARD, RXM_BUF_START | RXM_BUF_END}) {
                int a = matchPattern(fast, s.data(), len, from, to, flags, env);
                int b = matchPattern(full, s.data(), len, from, to, flags, env);
                ASSERT_EQ(a, b) << "on \"" << s << "\" from " << from << " to " << to << " flags " << flags;
                if (a == 1) {
                  ASSERT_EQ(fast.positions[0], full.positions[0]) << "on \"" << s << "\" from " << from << " to " << to;
                  ASSERT_EQ(fast.positions.size(), 1u);
                }
              }
        }
      }
}

TEST(RegexLiteral, WholeSubjectAndAnchorsStillHold) {
  RegexPattern rp;
  ASSERT_EQ(compilePattern(rp, "ab", false, {}), 0);
  EXPECT_EQ(matchPattern(rp, "abc", 3, 0, 3, RXM_WHOLE | RXM_BUF_START | RXM_BUF_END, {}), 0);
  EXPECT_EQ(matchPattern(rp, "ab", 2, 0, 2, RXM_WHOLE | RXM_BUF_START | RXM_BUF_END, {}), 1);
  ASSERT_EQ(compilePattern(rp, "^ab", false, {}), 0);
  EXPECT_EQ(matchPattern(rp, "cab", 3, 0, 3, 0, {}), 0);
}

// A long line of near misses still looks at the abort key, either way and
// with or without case.
TEST(RegexLiteral, LongScanPollsTheAbortKey) {
  std::string s(60000, 'a');
  int polls = 0;
  RegexEnv env;
  env.ctx = &polls;
  env.pollAbort = [](void* ctx) { return ++*static_cast<int*>(ctx) > 3; };
  for (bool ignoreCase : {false, true}) {
    RegexPattern rp;
    ASSERT_EQ(compilePattern(rp, "aab", ignoreCase, env), 0);
    ASSERT_FALSE(rp.literal.empty());
    polls = 0;
    EXPECT_EQ(matchPattern(rp, s.data(), 60000, 0, 60000, RXM_BACKWARD, env), -1);
    polls = 0;
    EXPECT_EQ(matchPattern(rp, s.data(), 60000, 0, 60000, 0, env), -1);
    polls = -1000000;
    EXPECT_EQ(matchPattern(rp, s.data(), 60000, 0, 60000, 0, env), 0);
  }
}

}  // namespace
}  // namespace jo
