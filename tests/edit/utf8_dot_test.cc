// The dot in a UTF-8 buffer: random keys never leave it inside a character,
// and the column a macro or the mode line reads counts what the screen shows
// while $window-col stays a byte offset.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/editor.hh"
#include "core/text_encoding.hh"
#include "core/utf8_chars.hh"
#include "display/screen_update.hh"
#include "macro/macro_exec.hh"
#include "support/editor_driver.hh"

namespace jo::test {
namespace {

const char kFixture[] =
    "caf\xc3\xa9 na\xc3\xafve \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e end\n"
    "\xf0\x9f\x98\x80 e\xcc\x81t\xc3\xa9 \x97 \xe6\x97 tail\n"
    "\tx\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5\n"
    "\n"
    "ascii only line\n"
    "\xc0\xaf\xed\xa0\x80 \xf4\x90\x80\x80 \xe2\x80\xae\xcc\x81\n";

// Where the dot rests inside a multi-byte sequence, as "line:offset", or "".
// (Between a letter and its mark it may rest: deleting what stood between
// them joins them under the dot.)
std::string insideACharacter(const Window& w) {
  const Line* lp = w.dotLine;
  const auto* text = reinterpret_cast<const unsigned char*>(lp->text());
  int i = 0;
  while (i < w.dotOffset) i += std::max(1, utf8SequenceLength(text + i, std::min(4, lp->length - i)));
  if (i == w.dotOffset) return {};
  return std::to_string(w.dotLineNo) + ":" + std::to_string(w.dotOffset) + " of \"" +
         std::string(lp->text(), lp->length) + "\"";
}

void startUtf8(EditorDriver& d, const std::string& text) {
  ASSERT_TRUE(d.start());
  d.setText(text);
  d.ed().curBuffer()->encoding = TextEncoding::Utf8;
}

TEST(Utf8Dot, RandomKeysNeverLeaveTheDotInsideACharacter) {
  const std::vector<std::string> keys = {
      "C-f",    "C-b",       "C-n",          "C-p",       "C-a",       "C-e",   "esc f", "esc b",
      "C-d",    "backspace", "C-t",          "esc 3 C-f", "esc 2 C-b", "esc <", "esc >", "A-right",
      "A-left", "C-_",       "\"\xc3\xa9\"", "\"x\"",     "esc 2 C-d", "C-v",   "esc v", "esc 4 C-n",
  };
  for (unsigned seed = 1; seed <= 100; ++seed) {
    EditorDriver d(8, 20);
    startUtf8(d, std::string("{|}") + kFixture);
    std::mt19937 rng(seed);
    std::string typed;
    for (int step = 0; step < 150; ++step) {
      const std::string& k = keys[rng() % keys.size()];
      typed += k + " ";
      d.press(k);
      const std::string where = insideACharacter(*d.ed().curWindow());
      ASSERT_EQ(where, "") << "seed " << seed << " after: " << typed;
    }
  }
}

TEST(Utf8Dot, ColumnsCountCellsAndCharactersWhileOffsetsCountBytes) {
  // The dot after "café naïve 日本語" on the fixture's first line.
  struct Case {
    const char* variable;
    const char* value;
  };
  const Case cases[] = {
      {"$window-acol", "17"},  // screen columns: 11 for "café naïve ", 6 for the CJK
      {"$window-col", "22"},   // the byte offset macros have always seen
  };
  EditorDriver d(8, 40);
  startUtf8(d, kFixture);
  d.press("esc 1 4 C-f");
  for (const Case& c : cases) {
    runCommandLine(d.ed(), std::string("ml-write ") + c.variable);
    EXPECT_EQ(d.message(), c.value) << c.variable;
  }
  d.ed().display.modeLine = "c%c";
  d.ed().curWindow()->updateFlags |= UPD_ALL;
  update_screen(d.ed(), true);
  EXPECT_EQ(d.row(6).substr(0, 4), "c14=") << "the mode line counts characters";
  // Setting $window-acol lands on a character's start, never inside one.
  runCommandLine(d.ed(), "set-variable $window-acol 13");
  EXPECT_EQ(d.ed().curWindow()->dotOffset, 16);
  runCommandLine(d.ed(), "set-variable $window-acol 12");  // the second cell of the first CJK character
  EXPECT_EQ(d.ed().curWindow()->dotOffset, 13);
}

}  // namespace
}  // namespace jo::test
