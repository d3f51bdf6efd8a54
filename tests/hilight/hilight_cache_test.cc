// The per-line hilight state cache: edits above a window reach its rows,
// typing re-scans only what is on screen, and what the cache gives always
// equals a drawing from scratch.
#include <gtest/gtest.h>

#include <string>

#include "hilight_screen.hh"
#include "hilight/hilight_state.hh"

namespace jo::test {
namespace {

constexpr const char* kCommentTable =
    "0 hilight 1 2 20 \"\" \"\"\nhilight 1 4 \"/\\\\*\" \"\\\\*/\" \"\" 3\nhilight 1 1 \"int\" 5";

std::string numberedLines(int n, const std::string& word) {
  std::string t;
  for (int i = 1; i <= n; ++i) t += word + " " + std::to_string(i) + "\n";
  return t;
}

TEST(HilightCache, AnEditFarAboveReachesTheRowsBelow) {
  if constexpr (!kHasHil) GTEST_SKIP();
  HlScreen s(24, 40);
  ASSERT_EQ(s.macro(kCommentTable), 1);
  s.show("{|}" + numberedLines(1000, "int"));
  // The lower window shows lines 500 on; the upper one types at line 1.
  s.d.press("C-x 2 C-x o esc 5 0 0 esc g C-x o");
  s.update();
  const int lowerTop = s.ed().curWindow()->next->topRow;
  EXPECT_EQ(s.schemes(lowerTop), "5550000");
  s.d.press("\"/*\"");
  s.update();
  EXPECT_EQ(s.schemes(lowerTop), "3333333");
  s.d.press("backspace backspace");
  s.update();
  EXPECT_EQ(s.schemes(lowerTop), "5550000");
}

TEST(HilightCache, TypingInALongCommentRescansOnlyTheScreen) {
  if constexpr (!kHasHil) GTEST_SKIP();
  HlScreen s(24, 40);
  ASSERT_EQ(s.macro(kCommentTable), 1);
  s.show("/*\n" + numberedLines(5000, "text") + "*/\n" + numberedLines(5000, "int"));
  s.d.press("esc 2 5 0 0 esc g");
  s.update();
  for (const char* key : {"x", "y", "backspace", "return", "backspace"}) {
    const uint64_t before = s.ed().hilight.linesScanned;
    s.d.press(key);
    s.update();
    // One scan per row on screen, and the dot line's once more for the cursor.
    EXPECT_LE(s.ed().hilight.linesScanned - before, static_cast<uint64_t>(s.win().depth) + 2) << key;
    EXPECT_EQ(s.schemes(s.win().topRow)[0], '3') << key;
  }
}

TEST(HilightCache, TheCacheDrawsWhatAFreshScanDraws) {
  if constexpr (!kHasHil) GTEST_SKIP();
  // The upper window edits near the top; the lower one shows the comment's
  // close. After each edit its rows must equal those drawn with every cached
  // state dropped.
  const char* edits[] = {
      "return",                         // a line more above
      "C-k C-k",                        // a line less
      "C-k C-k C-k C-k",                // two lines less
      "\"/*\"",                         // an opener above the comment
      "\"*/\"",                         // a close before the comment
      "C-space esc 3 C-n C-w",          // lines cut
      "C-space esc 3 C-n C-w C-y C-y",  // and put back twice
      "return return \"int\" return",
      "C-o C-o C-o \"int /* x\"",
  };
  for (const char* keys : edits) {
    HlScreen s(24, 40);
    ASSERT_EQ(s.macro(kCommentTable), 1);
    s.show("{|}int a\nint b\nint c\nint d\n/*\n" + numberedLines(20, "text") + "*/\n" + numberedLines(60, "int"));
    s.d.press("C-x 2 C-x o esc 2 6 esc g esc 1 C-l C-x o esc 2 esc g");
    s.update();
    Window& lower = *s.win().next;
    const int top = lower.topRow, depth = lower.depth;
    auto rows = [&] {
      std::string out;
      for (int r = top; r < top + depth; ++r) out += s.schemes(r) + "\n";
      return out;
    };
    ASSERT_EQ(s.row(top).substr(0, 3), "*/ ");
    ASSERT_EQ(s.schemes(top), "33");
    s.d.press(keys);
    s.update();
    const std::string cached = rows();
    ++s.ed().hilight.generation;
    lower.updateFlags |= UPD_ALL;
    s.update();
    EXPECT_EQ(cached, rows()) << keys;
  }
}

}  // namespace
}  // namespace jo::test
