// The kill ring's size and entries, and undo records that keys alone do not
// reach: deletion runs, groups, replace-all and sort records, over mode.
#include <gtest/gtest.h>

#include "core/dot_motion.hh"
#include "core/editor.hh"
#include "core/loop.hh"
#include "input/bindings.hh"
#include "input/key_names.hh"
#include "support/editor_driver.hh"
#include "text/line_edit.hh"
#include "text/text_state.hh"
#include "text/undo.hh"

namespace jo::test {
namespace {

// Checks the kill ring and the undo list through key presses where keys can produce the case, and
// through direct calls to the text functions where they cannot. Direct calls go through
// asCommand(), which raises the command counter once, so that what they record is grouped as for
// one key. C-_ undoes a step; after a motion such as C-f it undoes the undo instead, which the
// redo tests rely on.
struct Fixture {
  EditorDriver d;
  Fixture(const char* text) {
    EXPECT_TRUE(d.start());
    d.setText(text);
  }
  Editor& ed() { return d.ed(); }
  Buffer& bp() { return *d.ed().curBuffer(); }
  Window& w() { return *d.ed().curWindow(); }
  void bind(const char* key, const char* command) {
    bindKey(ed(), ed().bindings.global, parse_key_string(ed().prefixes, key), ed().commands.find(command));
  }
  // Runs fn as one command key would, counted for undo groups.
  template <typename Fn>
  void asCommand(Fn&& fn) {
    ++ed().exec.commandCount;
    fn();
    EXPECT_EQ(bp().checkInvariants(), "");
  }
};

TEST(KillRing, SeventeenKillsKeepTheNewestSixteen) {
  Fixture t("{|}abcdefghijklmnopq");
  // Each round marks the dot, steps over one letter and kills it, so every letter becomes an entry
  // of its own. After 17 rounds "a" has dropped out, "q" is at the front and "b" at the back.
  for (int i = 0; i < 17; ++i) t.d.press("C-space C-f C-w");
  const auto& ring = t.ed().text.killRing;
  ASSERT_EQ(ring.size(), 16u);
  EXPECT_EQ(ring.front().blocks.at(0), "q");
  EXPECT_EQ(ring.back().blocks.at(0), "b");
}

TEST(KillRing, YankingLinesIntoAProtectedLineIsRefused) {
  Fixture t("{m}a\nb{|}\nc");
  t.d.press("C-w");
  // The flag is set only after the kill, which has to change this same line to leave it empty.
  t.w().dotLine->flags |= LINE_PROTECTED;
  t.d.press("C-y");
  EXPECT_EQ(t.d.message(), "[Protected Line!]");
  EXPECT_EQ(t.d.status(), 0);
  EXPECT_EQ(t.d.text(), "\nc\n");
}

TEST(InsertString, RepeatsAndUndoesInOneStep) {
  Fixture t("x{|}y");
  t.bind("f5", "insert-string");
  // "esc 3" is the count and the quoted text answers the prompt. All three copies belong to one
  // command, so a single C-_ removes them.
  t.d.press("esc 3 f5 \"ab\" return");
  EXPECT_EQ(t.d.markedText(), "xababab{|}y");
  t.d.press("C-_");
  EXPECT_EQ(t.d.markedText(), "x{|}y");
}

TEST(InsertSpace, CountAndUndo) {
  Fixture t("a{|}b");
  t.bind("f6", "insert-space");
  t.d.press("esc 3 f6");
  EXPECT_EQ(t.d.markedText(), "a   {|}b");
  t.d.press("C-_");
  EXPECT_EQ(t.d.markedText(), "a{|}b");
}

TEST(Undo, BackspacesMakeOneRunPutBackFromTheLeft) {
  Fixture t("xabc{|}");
  for (int i = 0; i < 3; ++i)
    t.asCommand([&] {
      moveBack(t.w(), 1);
      // DEL_UNDO asks for an undo record; passing 0, as the replace test does, leaves recording to
      // the caller.
      deleteText(t.ed(), 1, DEL_UNDO);
    });
  ASSERT_NE(t.bp().undoList, nullptr);
  // The mask leaves the higher bits of the kind out of the comparison.
  EXPECT_EQ(t.bp().undoList->kind & 0x7f, UNDO_DELETED_RUN | UNDO_BACKWARDS);
  EXPECT_EQ(t.bp().undoList->count, 3);
  // The run was deleted in the order c, b, a. Undo starts with the latest, so "a" returns first
  // and then "b".
  t.d.press("C-_");
  EXPECT_EQ(t.d.text(), "xa\n");
  t.d.press("C-_");
  EXPECT_EQ(t.d.text(), "xab\n");
}

TEST(Undo, MinusTwoStartsANewRun) {
  for (bool split : {false, true}) {
    Fixture t("x{|}");
    t.d.press("\"ab\"");
    // The argument -2 undoes nothing and only closes the current run. The "c" typed next then gets
    // a record of its own with count 1 instead of joining the earlier one.
    if (split) t.d.press("C-u - 2 C-_");
    t.d.press("\"c\"");
    EXPECT_EQ(t.bp().undoList->count, split ? 1 : 2) << split;
    EXPECT_EQ(t.d.text(), "xabc\n");
  }
}

TEST(Undo, ZeroUndoesToTheUnchangedBuffer) {
  Fixture t("ab{|}");
  t.d.press("\"cd\" C-a \"x\"");
  ASSERT_TRUE(t.bp().hasMode(Mode::Edit));
  // The argument 0 goes on through the "x" at the line start and the "cd" at its end until the
  // buffer is no longer marked as changed.
  t.d.press("C-u 0 C-_");
  EXPECT_EQ(t.d.text(), "ab\n");
  EXPECT_FALSE(t.bp().hasMode(Mode::Edit));
}

TEST(Undo, RedoAfterAMotion) {
  Fixture t("{m}ab{|}");
  t.d.press("esc w C-y C-_");
  EXPECT_EQ(t.d.text(), "ab\n");
  // The motion ends the chain of undos, so this C-_ takes back the undo and the yanked "ab"
  // returns.
  t.d.press("C-b C-_");
  EXPECT_EQ(t.d.text(), "abab\n");
}

TEST(Undo, OverwrittenCharactersComeBackOnePerStep) {
  Fixture t("{|}abcd");
  t.bp().modes.set(Mode::Over);
  t.d.press("\"xy\"");
  EXPECT_EQ(t.d.text(), "xycd\n");
  // Each typed character replaced one old one, so the first undo gives back "b" and the second
  // "a".
  t.d.press("C-_");
  EXPECT_EQ(t.d.text(), "xbcd\n");
  t.d.press("C-_");
  EXPECT_EQ(t.d.text(), "abcd\n");
}

TEST(Undo, ReplaceAllOfOneCommandIsOneStep) {
  Fixture t("{|}ab ab ab");
  t.asCommand([&] {
    // The offsets count in the text as already changed. After the first match it reads "X ab ab",
    // so the next one is at 2, and then at 4.
    for (int at : {0, 2, 4}) {
      t.w().dotOffset = static_cast<uint16_t>(at);
      deleteText(t.ed(), 2, 0);
      insertBytes(t.ed(), "X");
      // Called after each replacement with the old text and the length of the new one. Within one
      // command the calls add places to a single record, three here.
      undoReplaceAll(t.ed(), "ab", 1);
    }
  });
  EXPECT_EQ(t.d.text(), "X X X\n");
  ASSERT_EQ(t.bp().undoList->places.size(), 3u);
  t.d.press("C-_");
  EXPECT_EQ(t.d.text(), "ab ab ab\n");
  t.d.press("C-f C-_");
  EXPECT_EQ(t.d.text(), "X X X\n");
}

TEST(Undo, ReplaceAllOverManyDifferingMatchesUndoesAndRedoesExactly) {
  // Enough matches for several runs of packed places; names and lines of
  // differing lengths, some long, two matches on some lines.
  std::string text = "{|}", replaced;
  for (int i = 0; i < 300; ++i) {
    std::string name(static_cast<size_t>(1 + i % 7 + (i % 50 == 0 ? 200 : 0)), static_cast<char>('a' + i % 26));
    std::string pad(static_cast<size_t>(i % 90), ' ');
    std::string line = pad + "int " + name + ";" + (i % 3 ? "" : " int " + name + "x;");
    std::string out = pad + "long " + name + "_v;" + (i % 3 ? "" : " long " + name + "x_v;");
    text += line + "\n";
    replaced += out + "\n";
  }
  Fixture t(text.c_str());
  std::string original = t.d.text();
  // The pattern uses a group and the replacement refers to it, so it has to be read as a regular
  // expression.
  t.bp().modes.set(Mode::Magic);
  t.d.press("esc r \"int \\\\([a-z]+\\\\)\" return \"long \\\\1_v\" return");
  ASSERT_EQ(t.d.text(), replaced);
  t.d.press("C-_");
  EXPECT_EQ(t.d.text(), original);
  EXPECT_EQ(t.bp().checkInvariants(), "");
  t.d.press("C-f C-_");
  EXPECT_EQ(t.d.text(), replaced);
  // The undo's own record is one as well, and is undone in one step again.
  t.d.press("C-f C-_");
  EXPECT_EQ(t.d.text(), original);
  EXPECT_EQ(t.bp().checkInvariants(), "");
}

TEST(Undo, SortRecordPutsTheOldOrderBack) {
  Fixture t("{|}a\nb\nc");
  t.asCommand([&] {
    // As if "c b a" had just been sorted.
    std::vector<int32_t>* order = undoSort(t.ed(), t.w(), 3);
    // The list belongs to the undo record and is filled in after the call. The entries 2, 1, 0
    // stand for three lines in reverse; the text itself is not touched here.
    ASSERT_NE(order, nullptr);
    *order = {0, 2, 1, 0};
  });
  t.d.press("C-_");
  EXPECT_EQ(t.d.text(), "c\nb\na\n");
  EXPECT_EQ(t.bp().checkInvariants(), "");
  t.d.press("C-f C-_");
  EXPECT_EQ(t.d.text(), "a\nb\nc\n");
}

TEST(Undo, OffAndWithoutRecords) {
  Fixture t("a{|}");
  t.d.press("\"b\"");
  // With the records gone C-_ has nothing to put back and the typed "b" stays.
  freeUndo(t.ed(), t.bp());
  t.d.press("C-_");
  EXPECT_EQ(t.d.text(), "ab\n");
  // Without Undo mode typing leaves no record at all, and C-_ is refused with a message.
  t.bp().modes.clear(Mode::Undo);
  t.d.press("\"c\" C-_");
  EXPECT_EQ(t.d.message(), "[Aborted]");
  EXPECT_EQ(t.bp().undoList, nullptr);
}

}  // namespace
}  // namespace jo::test
