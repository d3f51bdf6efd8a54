// Tables of regular-expression matches: pattern, subject, the start
// positions tried, and the span and groups expected.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "search/regex_pattern.hh"

namespace jo {

struct MatchCase {
  const char* pattern;
  std::string subject;
  int from, to;  // to -1: the subject's length
  int flags;
  bool ignoreCase;
  int start, end;           // -1: no match
  const char* groups = "";  // "s-e s-e ..." for groups 1.., "x" for a group that took no part
};

inline std::string groupString(const RegexPattern& rp) {
  std::string s;
  for (int g = 1; g <= rp.groups; ++g) {
    if (!s.empty()) s += ' ';
    auto [b, e] = rp.positions[g];
    s += b < 0 ? "x" : std::to_string(b) + "-" + std::to_string(e);
  }
  return s;
}

inline void expectMatches(std::span<const MatchCase> cases, const RegexEnv& env) {
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(std::string("pattern ") + c.pattern + " on \"" + c.subject + "\"");
    RegexPattern rp;
    ASSERT_EQ(compilePattern(rp, c.pattern, c.ignoreCase, env), 0);
    int len = static_cast<int>(c.subject.size());
    int r = matchPattern(rp, c.subject.data(), len, c.from, c.to < 0 ? len : c.to, c.flags, env);
    if (c.start < 0) {
      EXPECT_EQ(r, 0);
      continue;
    }
    ASSERT_EQ(r, 1);
    EXPECT_EQ(rp.positions[0].first, c.start);
    EXPECT_EQ(rp.positions[0].second, c.end);
    EXPECT_EQ(groupString(rp), c.groups);
  }
}

}  // namespace jo
