// Random key sequences from the default bindings, then undo back to the
// start: the text comes back, and every position stays consistent on the
// way, in a buffer that a second window shows too.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "text/position_check.hh"
#include "text/undo.hh"
#include "text_fixture.hh"

namespace jo::test {
namespace {

// Keys as a user presses them: typing, kills, yanks, transposes, sorting,
// case changes, rectangles, undo, and the motion and mark keys between.
const std::vector<const char*> kKeys = {
    "\"a\"",
    "\"Zq\"",
    "return",
    "C-o",
    "C-d",
    "backspace",
    "tab",
    "C-k",
    "C-u 2 C-k",
    "C-w",
    "esc w",
    "C-y",
    "esc y",
    "esc d",
    "esc backspace",
    "C-t",
    "C-x C-t",
    "C-u - 2 C-x C-t",
    "C-u 0 C-x C-t",
    "esc x \"sort-lines\" return",
    "C-u - 1 esc x \"sort-lines\" return",
    "esc u",
    "esc l",
    "esc c",
    "C-x C-u",
    "C-x C-l",
    "esc C-w",
    "esc C-y",
    "insert \"ov\" insert",
    "C-_",
    "C-f",
    "C-b",
    "C-n",
    "C-p",
    "C-a",
    "C-e",
    "esc <",
    "esc >",
    "esc f",
    "esc b",
    "C-space",
    "C-x C-x",
    "C-x o",
};

const std::vector<const char*> kStarts = {
    "{|}one\ntwo\nthree",
    "al{m}pha beta\n\n\tgamma d{|}elta\nEpsilon",
    "x{|}",
    "Line {m}1\nline 2\nLINE 3\nline {|}4 has more words\n",
};

TEST(UndoEverything, RandomKeySequencesUndoBackToTheStartingText) {
  TextFixture t;
  for (uint32_t seed = 1; seed <= 3000; ++seed) {
    std::mt19937 rng(seed);
    const char* start = kStarts[seed % kStarts.size()];
    t.set(start);
    freeUndo(t.ed(), t.buffer());
    t.buffer().modes.clear(Mode::Edit);
    const std::string before = t.driver().text();
    std::string typed;
    int count = std::uniform_int_distribution<int>(1, 25)(rng);
    for (int i = 0; i < count; ++i) {
      const char* key = kKeys[std::uniform_int_distribution<size_t>(0, kKeys.size() - 1)(rng)];
      typed += std::string(key) + " | ";
      t.driver().press(key);
      std::string err = t.check();
      if (err.empty()) err = checkPositions(t.ed(), t.buffer());
      ASSERT_EQ(err, "") << "seed " << seed << " after " << typed;
    }
    // A motion first, so the undo starts afresh rather than continuing.
    t.driver().press("C-a C-u 0 C-_");
    ASSERT_EQ(t.driver().text(), before) << "seed " << seed << ": " << typed;
    ASSERT_EQ(checkPositions(t.ed(), t.buffer()), "") << "seed " << seed;
  }
}

}  // namespace
}  // namespace jo::test
