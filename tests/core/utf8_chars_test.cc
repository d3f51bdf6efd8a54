// Character boundaries and widths of UTF-8 text: what a character's bytes
// are, how many cells it takes, and how a bad sequence falls apart.
#include "core/utf8_chars.hh"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jo {
namespace {

const unsigned char* bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// The characters of s as (length, width, kind) from its start.
struct Piece {
  int len, width;
  Utf8Char::Kind kind;
  bool operator==(const Piece&) const = default;
};

std::vector<Piece> split(const std::string& s) {
  std::vector<Piece> out;
  for (int i = 0; i < static_cast<int>(s.size());) {
    const Utf8Char ch = utf8CharAt(bytes(s) + i, static_cast<int>(s.size()) - i);
    out.push_back({ch.len, ch.width, ch.kind});
    i += ch.len;
  }
  return out;
}

using K = Utf8Char::Kind;

TEST(Utf8Chars, LengthsWidthsAndKinds) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<Piece> want;
  };
  const Case cases[] = {
      {"Latin", "\xc3\xa9", {{2, 1, K::Text}}},
      {"CJK is wide", "\xe6\x97\xa5", {{3, 2, K::Text}}},
      {"emoji is wide", "\xf0\x9f\x98\x80", {{4, 2, K::Text}}},
      {"letter with a combining acute", "e\xcc\x81", {{3, 1, K::Text}}},
      {"two combining marks join one base", "\xc3\xa9\xcc\x81\xcc\xa3", {{6, 1, K::Text}}},
      {"a mark with nothing before it", "\xcc\x81", {{2, 1, K::Mark}}},
      {"stray continuation", "\x97", {{1, 4, K::Invalid}}},
      {"overlong slash", "\xc0\xaf", {{1, 4, K::Invalid}, {1, 4, K::Invalid}}},
      {"overlong three bytes", "\xe0\x80\xaf", {{1, 4, K::Invalid}, {1, 4, K::Invalid}, {1, 4, K::Invalid}}},
      {"surrogate", "\xed\xa0\x80", {{1, 4, K::Invalid}, {1, 4, K::Invalid}, {1, 4, K::Invalid}}},
      {"above U+10FFFF",
       "\xf4\x90\x80\x80",
       {{1, 4, K::Invalid}, {1, 4, K::Invalid}, {1, 4, K::Invalid}, {1, 4, K::Invalid}}},
      {"cut short", "\xe6\x97", {{1, 4, K::Invalid}, {1, 4, K::Invalid}}},
      {"C1 control", "\xc2\x85", {{2, 6, K::Escaped}}},
      {"right-to-left override", "\xe2\x80\xae", {{3, 6, K::Escaped}}},
      {"zero-width space", "\xe2\x80\x8b", {{3, 6, K::Escaped}}},
      {"unassigned plane-14 code point", "\xf3\xa0\x80\x80", {{4, 7, K::Escaped}}},
      {"family: emoji joined by ZWJ", "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9", {{11, 2, K::Text}}},
      {"flag: two regional indicators", "\xf0\x9f\x87\xaf\xf0\x9f\x87\xb5", {{8, 2, K::Text}}},
  };
  for (const Case& c : cases) EXPECT_EQ(split(c.text), c.want) << c.what;
}

TEST(Utf8Chars, StepsForwardAndBackAgree) {
  // Each start found going forward is found again going back, over a mix of
  // ASCII, marks, wide characters, escapes and invalid bytes.
  const std::string s =
      "a\xc3\xa9"
      "e\xcc\x81\xe6\x97\xa5\x97\xf0\x9f\x98\x80\xe6\x97\xc2\x85z\xcc\x81\xcc\x81";
  const int n = static_cast<int>(s.size());
  std::vector<int> starts;
  for (int i = 0; i < n; i += utf8CharLength(bytes(s), n, i)) starts.push_back(i);
  std::vector<int> back;
  for (int i = n; i > 0;) back.insert(back.begin(), i = utf8CharStartBefore(bytes(s), n, i));
  EXPECT_EQ(back, starts);
  EXPECT_EQ(starts, (std::vector<int>{0, 1, 3, 6, 9, 10, 14, 15, 16, 18}));
}

TEST(Utf8Chars, LongLinesStayBounded) {
  // A 65,520-byte line of 3-byte characters: 21,840 characters, 43,680 cells;
  // the same run of marks alone is cut into pieces no longer than the limit.
  std::string cjk;
  for (int i = 0; i < 21840; ++i) cjk += "\xe6\x97\xa5";
  ASSERT_EQ(cjk.size(), 65520u);
  const int n = static_cast<int>(cjk.size());
  int chars = 0, cells = 0;
  for (int i = 0; i < n; ++chars) {
    const Utf8Char ch = utf8CharAt(bytes(cjk) + i, n - i);
    cells += ch.width;
    i += ch.len;
  }
  EXPECT_EQ(chars, 21840);
  EXPECT_EQ(cells, 43680);
  EXPECT_EQ(utf8CharStartBefore(bytes(cjk), n, n), n - 3);
  std::string marks = "e";
  for (int i = 0; i < 30000; ++i) marks += "\xcc\x81";
  const int m = static_cast<int>(marks.size());
  for (int i = 0; i < m;) {
    const int len = utf8CharLength(bytes(marks), m, i);
    ASSERT_LE(len, kMaxCharBytes);
    i += len;
  }
  EXPECT_GE(utf8CharStartBefore(bytes(marks), m, m), m - kMaxCharBytes);
}

}  // namespace
}  // namespace jo
