// Keyboard macros driven by typed keys: the recording limit, aborting,
// undo of a playback, and the abort key during a long playback.
#include <gtest/gtest.h>

#include <string>

#include "core/editor.hh"
#include "input/input_state.hh"
#include "input/key_reader.hh"
#include "support/editor_driver.hh"

namespace jo::test {
namespace {

std::string lines(int count, const char* text) {
  std::string s;
  for (int i = 0; i < count; ++i) s += std::string(text) + "\n";
  return s;
}

TEST(KbdMacro, RecordingStopsAtItsLimitAndNothingTypedIsLost) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  d.setText("{|}");
  d.press("C-x (");
  d.type(std::string(1100, 'x'));
  d.run();
  EXPECT_NE(d.ed().exec.kbdMacro, KbdMacroState::Recording);
  EXPECT_EQ(d.text(), std::string(1100, 'x') + "\n");
  size_t kept = d.ed().input.kbdText.size();
  EXPECT_GE(kept, 1019u);
  EXPECT_LE(kept, kKbdMacroMax + 5);
  d.press("C-x e");
  EXPECT_EQ(d.text(), std::string(1100 + kept, 'x') + "\n");
}

TEST(KbdMacro, AbortStopsTheRecording) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  d.setText("{|}");
  d.press("C-x ( \"ab\"");
  d.press("C-g");
  d.press("C-x )");
  EXPECT_EQ(d.message(), "Macro not active");
  EXPECT_EQ(d.text(), "ab\n");
}

// Typed characters are given back one per undo step wherever they come
// from; the played commands here make whole records.
TEST(KbdMacro, APlaybackIsUndoneAsOneStep) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  d.setText("{|}" + lines(1000, "line"));
  d.press("C-x ( esc x \"insert-string\" return \"> \" return C-n C-a C-x )");
  d.press("esc 9 9 9 C-x e");
  EXPECT_EQ(d.text(), lines(1000, "> line"));
  d.press("C-_");
  EXPECT_EQ(d.text(), "> line\n" + lines(999, "line"));
  d.press("C-_");
  EXPECT_EQ(d.text(), lines(1000, "line"));
}

TEST(KbdMacro, TheAbortKeyStopsALongPlayback) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  d.setText("{|}");
  d.press("C-x ( \"a\" backspace C-x )");
  d.keys("esc 2 1 4 7 4 8 3 6 4 7 C-x e C-g");
  d.run();
  EXPECT_NE(d.ed().exec.kbdMacro, KbdMacroState::Playing);
  EXPECT_EQ(d.message(), "[Aborted]");
  // Stopped between two keys of a play at most.
  EXPECT_TRUE(d.text() == "\n" || d.text() == "a\n") << d.text();
}

// A "?" answered to query-replace in a recording showed the choices and then
// waited for the keyboard when played, instead of going on with the macro.
TEST(KbdMacro, APlayedQuestionMarkDoesNotWaitForTheKeyboard) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  d.setText("{|}a a\na a\n");
  d.press("C-x ( C-a esc % \"a\" return \"b\" return \"?\" \"n\" \"l\" C-n C-x )");
  uint32_t before = d.ed().input.queue.taken();
  d.press("C-x e");
  EXPECT_EQ(d.text(), "a b\na b\n");
  // Only the two keys typed were taken from the keyboard.
  EXPECT_EQ(d.ed().input.queue.taken() - before, 2u);
  EXPECT_EQ(recentKeys(d.ed()).rfind("C-g", 0), std::string::npos) << recentKeys(d.ed());
}

}  // namespace
}  // namespace jo::test
