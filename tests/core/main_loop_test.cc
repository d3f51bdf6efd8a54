// The main loop through the in-memory terminal: self-insert in over mode,
// bindings with arguments, exit and the command table's placeholder.
#include <gtest/gtest.h>

#include "core/editor.hh"
#include "core/loop.hh"
#include "input/bindings.hh"
#include "support/editor_driver.hh"

namespace jo::test {
namespace {

struct OverCase {
  const char* start;
  const char* typed;
  const char* expect;
};

TEST(SelfInsert, OverModeKeepsTabsUntilTheirStop) {
  const OverCase cases[] = {
      {"{|}abcd", "\"xy\"", "xy{|}cd"},
      {"ab{|}", "\"xy\"", "abxy{|}"},          // past the end it inserts
      {"{|}\tz", "\"abc\"", "abc{|}\tz"},       // the tab stays while the text fits
      {"{|}\tz", "\"abcdefgh\"", "abcdefgh{|}z"},  // the 8th character takes its place
      {"{|}\tz", "\"abcdefghij\"", "abcdefghij{|}"},
  };
  for (const auto& c : cases) {
    EditorDriver d;
    ASSERT_TRUE(d.start());
    d.setText(c.start);
    d.ed().curBuffer()->modes.set(Mode::Over);
    d.press(c.typed);
    EXPECT_EQ(d.markedText(), c.expect) << c.start << " + " << c.typed;
    ASSERT_EQ(d.ed().curBuffer()->checkInvariants(), "");
  }
}

// In UTF-8 text a typed character, one key per byte, takes the place of one
// character however many bytes either has.
TEST(SelfInsert, OverModeInUtf8TextReplacesWholeCharacters) {
  const OverCase cases[] = {
      {"{|}abcd", "caf\xc3\xa9", "caf\xc3\xa9{|}"},
      {"{|}\xe6\x97\xa5\xe6\x9c\xacz", "ab", "ab{|}z"},
      {"{|}a\xe6\x97\xa5z", "\xc3\xa9\xf0\x9f\x98\x80", "\xc3\xa9\xf0\x9f\x98\x80{|}z"},
      {"{|}\xffz", "\xc3\xa9", "\xc3\xa9{|}z"},  // a byte that is no UTF-8 is one character
      {"a{|}", "\xe6\x97\xa5", "a\xe6\x97\xa5{|}"},
  };
  for (const auto& c : cases) {
    EditorDriver d;
    ASSERT_TRUE(d.start());
    d.setText(c.start);
    d.ed().curBuffer()->encoding = TextEncoding::Utf8;
    d.ed().curBuffer()->modes.set(Mode::Over);
    d.type(c.typed);
    d.run();
    EXPECT_EQ(d.markedText(), c.expect) << c.start << " + " << c.typed;
    ASSERT_EQ(d.ed().curBuffer()->checkInvariants(), "");
  }
}

TEST(ExecuteKey, BindingArgumentMultipliesTheUserArgument) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  int count = 0;
  // A do-nothing command counts how often it ran through its n.
  int id = d.ed().commands.find("void");
  bindKey(d.ed(), d.ed().bindings.global, KeyCode(0x2000 | 'v'), id, kBindingHasArg + 3);
  (void)count;
  d.setText("{|}");
  d.press("C-x v");
  EXPECT_EQ(d.status(), 1);
  // n = 0 from C-u 0 times 3 makes void fail.
  d.press("C-u 0 C-x v");
  EXPECT_EQ(d.status(), 0);
}

TEST(ExecuteKey, NegativeBindingArgumentsKeepTheirSign) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  int id = d.ed().commands.find("forward-char");
  bindKey(d.ed(), d.ed().bindings.global, KeyCode(0x2000 | 'v'), id, kBindingHasArg + static_cast<uint32_t>(-2));
  d.setText("abcde{|}");
  d.press("C-x v");
  EXPECT_EQ(d.markedText(), "abc{|}de");
  d.press("C-u C-x v");  // 4 times -2
  EXPECT_EQ(d.status(), 0);
}

TEST(ExecuteKey, CommandNotBuiltSaysSo) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  // Any command of this build whose routine is not written yet.
  int id = -1;
  for (int i = 0; i < kCommandIdCount && id < 0; ++i)
    if (const CommandId c = static_cast<CommandId>(i); commandIndex(c) >= 0 && !isBuilt(c)) id = commandIndex(c);
  if (id < 0) GTEST_SKIP() << "every command of this build is written";
  bindKey(d.ed(), d.ed().bindings.global, key::kHome.withPrefix(0), id);
  d.press("home");
  EXPECT_EQ(d.message(), "[" + d.ed().commands.byId(id)->name + ": not available yet]");
  EXPECT_EQ(d.status(), 0);
}

TEST(Exit, LeavesWithoutAskingWhenNothingChanged) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  d.press("C-x C-c");
  EXPECT_TRUE(d.ed().exitRequested);
  EXPECT_EQ(d.ed().exitCode, 0);
}

TEST(Exit, AsksAboutChangedBuffers) {
  struct {
    const char* answer;
    bool leaves;
  } cases[] = {{"n", false}, {"y", true}, {"C-g", false}};
  for (const auto& c : cases) {
    EditorDriver d;
    ASSERT_TRUE(d.start());
    Buffer* bp = newBufferForTest(d.ed(), "file.txt");
    bp->modes.set(Mode::Edit);
    // exit-jotter itself: C-x C-c first offers to save (save-buffers-exit-jotter).
    d.keys(c.answer);
    executeCommand(d.ed(), d.ed().commands.find("exit-jotter"), 0, 1);
    EXPECT_EQ(d.ed().exitRequested, c.leaves) << c.answer;
  }
}

TEST(Exit, ChangedInternalBuffersDoNotCount) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  d.press("\"typed into scratch\"");
  ASSERT_TRUE(d.ed().curBuffer()->hasMode(Mode::Edit));
  d.press("C-x C-c");
  EXPECT_TRUE(d.ed().exitRequested);
}

}  // namespace
}  // namespace jo::test
