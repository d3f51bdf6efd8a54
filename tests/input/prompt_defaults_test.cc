// Prompts as the user sees them while typing: the default each one takes
// on Enter is shown, and mode-name prompts complete.
#include <gtest/gtest.h>

#include "display/display_fixture.hh"

namespace jo::test {
namespace {

std::string lastRow(const std::string& screen) {
  std::string s = screen.substr(0, screen.size() - 1);
  return s.substr(s.rfind('\n') + 1);
}

// The message line while the prompt the keys open is still up.
std::string promptShown(Screen& s, const char* keys) {
  s.d.keys(keys);
  s.d.term().pushSnapshot();
  s.d.press("C-g");
  return s.d.term().snapshots().empty() ? "(no prompt)" : lastRow(s.d.term().snapshots().back());
}

TEST(PromptDefaults, PromptsShowWhatEnterTakes) {
  Screen s(12, 80);
  s.d.setText("{|}one foo two foo three\n");
  s.d.press("C-x s \"foo\" return");  // a first search gives the default
  s.d.press("C-x b \"other\" return C-x b \"*scratch*\" return");
  const struct {
    const char* keys;
    const char* shown;
  } cases[] = {
      {"C-x s", "Search (default [foo]):"},
      {"C-x r", "Reverse search (default [foo]):"},
      {"C-x b", "Find buffer (default [other]):"},
      {"C-x k", "Delete buffer (default [*scratch*]):"},
  };
  for (const auto& c : cases) EXPECT_EQ(promptShown(s, c.keys), c.shown) << c.keys;
  // Enter takes the default: the second "foo".
  s.d.press("C-x s return");
  EXPECT_EQ(s.d.markedText(), "one foo two foo{|} three");
}

TEST(PromptDefaults, ModePromptsCompleteModeNames) {
  Screen s(12, 80);
  const struct {
    const char* keys;
    const char* shown;
  } cases[] = {
      {"C-x m \"bi\" tab", "Buffer mode to toggle: binary"},
      {"esc m \"ma\" tab", "Global mode to toggle: magic"},
  };
  for (const auto& c : cases) EXPECT_EQ(promptShown(s, c.keys), c.shown) << c.keys;
  s.d.press("C-x m \"ov\" tab return");
  EXPECT_TRUE(s.ed().curBuffer()->hasMode(Mode::Over)) << s.d.message();
}

}  // namespace
}  // namespace jo::test
