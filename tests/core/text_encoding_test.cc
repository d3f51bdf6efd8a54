/*
 * Checks the byte-level UTF-8 helpers against hand-written sequences: how long a sequence is,
 * which code point it holds, where the previous one starts, and whether a whole text passes as
 * UTF-8. A refused sequence has length 0, while stepping back counts a stray byte as one place.
 */
#include "core/text_encoding.hh"

#include <gtest/gtest.h>

#include <string>

namespace jo {
namespace {
int seqLen(const std::string& s) {
  return utf8SequenceLength(reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size()));
}

TEST(TextEncoding, SequenceLengthsAcceptOnlyShortestValidForms) {
  struct Row {
    const char* what;
    // The nul row is built by count, since a plain literal would end at its first zero byte and
    // give an empty string.
    std::string bytes;
    int len;
  } rows[] = {
      {"ascii", "a", 1},
      {"nul", std::string(1, '\0'), 1},
      {"e acute", "\xc3\xa9", 2},
      {"cjk", "\xe6\x97\xa5", 3},
      {"emoji", "\xf0\x9f\x98\x80", 4},
      {"last code point", "\xf4\x8f\xbf\xbf", 4},
      {"lone continuation", "\x97", 0},
      {"overlong slash", "\xc0\xaf", 0},
      {"overlong 3-byte", "\xe0\x80\xaf", 0},
      {"overlong 4-byte", "\xf0\x80\x80\xaf", 0},
      {"surrogate", "\xed\xa0\x80", 0},
      {"above U+10FFFF", "\xf4\x90\x80\x80", 0},
      {"f5 lead", "\xf5\x80\x80\x80", 0},
      {"cut short", "\xe6\x97", 0},
      {"bad continuation", "\xe6\x41\xa5", 0},
  };
  for (const auto& r : rows) EXPECT_EQ(seqLen(r.bytes), r.len) << r.what;
}

TEST(TextEncoding, CodePointsAndStepsBack) {
  // Starts by offset: a at 0, two bytes at 1, three bytes at 3, the stray 0x97 at 6, z at 7; 8 is
  // the end.
  std::string s = "a\xc3\xa9\xe6\x97\xa5\x97z";
  auto* p = reinterpret_cast<const unsigned char*>(s.data());
  EXPECT_EQ(utf8CodePoint(p + 1, 2), U'\u00e9');
  EXPECT_EQ(utf8CodePoint(p + 3, 3), U'\u65e5');
  EXPECT_EQ(utf8PreviousStart(p, 8), 7);  // z
  EXPECT_EQ(utf8PreviousStart(p, 7), 6);  // the stray byte stands alone
  EXPECT_EQ(utf8PreviousStart(p, 6), 3);
  EXPECT_EQ(utf8PreviousStart(p, 3), 1);
  EXPECT_EQ(utf8PreviousStart(p, 1), 0);
}

TEST(TextEncoding, DetectionWantsValidTextWithAMultiByteCharacter) {
  auto check = [](const std::string& s) {
    return utf8HasMultiByteAndIsValid(reinterpret_cast<const unsigned char*>(s.data()), static_cast<int64_t>(s.size()));
  };
  EXPECT_TRUE(check("caf\xc3\xa9\n"));
  EXPECT_FALSE(check("plain ascii\n"));
  // One lone 0xE9 rejects the whole text, despite the valid pair before it.
  EXPECT_FALSE(check("caf\xc3\xa9 \xe9\n"));
  EXPECT_FALSE(check("end cut \xe6\x97"));
}
}  // namespace
}  // namespace jo
