// Kills and copies on the terminal's clipboard, and the window title, as a
// user meets them: keys typed, what reached the terminal read back.
#include "input/system_clipboard.hh"

#include <gtest/gtest.h>

#include "core/options.hh"
#include "input/window_title.hh"
#include "support/editor_driver.hh"

namespace jo::test {
namespace {

void setVar(EditorDriver& d, const std::string& name, const std::string& value) {
  d.press("esc x \"set-variable\" return \"" + name + "\" return \"" + value + "\" return");
}

std::string lastClip(EditorDriver& d) {
  const auto& c = d.term().clipboard();
  return c.empty() ? "<none>" : c.back().bytes;
}

// When it is on by itself: the terminal said so, or tmux or ssh is there.
TEST(SystemClipboard, OnWhenTheTerminalTakesItOrUnderTmuxOrSsh) {
  const struct {
    const char* env;
    int answer;
    bool on;
  } cases[] = {
      {"", -1, false},    {"", 0, false},       {"", 1, true},
      {"TMUX", -1, true}, {"SSH_TTY", 0, true}, {"SSH_CONNECTION", -1, true},
  };
  for (const auto& c : cases) {
    EditorDriver d;
    if (*c.env) d.term().env()[c.env] = "x";
    d.term().answerClipboard(c.answer);
    ASSERT_TRUE(d.start());
    d.setText("one\ntwo\n{|}");
    d.press("esc <");
    d.press("C-k");
    EXPECT_EQ(lastClip(d), c.on ? "one\n" : "<none>") << c.env << " " << c.answer;
    EXPECT_EQ(d.term().clipboard().size(), c.on ? 1u : 0u) << c.env << " " << c.answer;
  }
}

// The clipboard holds what a yank would insert, after every kill or copy.
TEST(SystemClipboard, EveryKillAndCopy) {
  const struct {
    const char* text;
    const char* keys;
    const char* clip;
  } cases[] = {
      {"{|}one\ntwo\n", "C-k", "one\n"}, {"{|}one\ntwo\n", "C-k C-k", "one\ntwo\n"},
      {"{|}one two\n", "esc d", "one"},  {"{m}one{|} two\n", "esc w", "one"},
      {"{m}one{|} two\n", "C-w", "one"}, {"{|}one two\n", "esc d C-f esc d", "two"},
      {"a{|}b\n", "C-f C-b", "<none>"},  // nothing killed, nothing sent
  };
  for (const auto& c : cases) {
    EditorDriver d;
    d.term().env()["TMUX"] = "/tmp/tmux-0/default,1,0";
    ASSERT_TRUE(d.start());
    d.setText(c.text);
    d.press(c.keys);
    EXPECT_EQ(lastClip(d), c.clip) << c.keys;
  }
}

// The reduced build has no variable for it and always lets the editor choose.
TEST(SystemClipboard, SettingTurnsItOffAndOnAndTooLongIsSaid) {
  if (kReducedBuild) GTEST_SKIP();
  EditorDriver d;
  ASSERT_TRUE(d.start());
  d.setText("{|}one\ntwo\nthree\n");
  setVar(d, "$term-clipboard", "1");
  d.press("C-k");
  EXPECT_EQ(lastClip(d), "one\n");
  setVar(d, "$term-clipboard", "0");
  d.press("C-k");
  EXPECT_EQ(d.term().clipboard().size(), 1u);
  setVar(d, "$term-clipboard", "-1");
  d.term().answerClipboard(1);
  d.press("C-k");
  EXPECT_EQ(lastClip(d), "three\n");
  // A kill too long for terminals stays off the clipboard and says so.
  size_t sent = d.term().clipboard().size();
  std::string line(kClipboardMax / 3, 'x');
  d.setText("{m}" + line + "\n" + line + "\n" + line + "\n{|}");
  d.press("C-l C-w");
  EXPECT_EQ(d.text(), "");
  EXPECT_EQ(d.term().clipboard().size(), sent);
  EXPECT_EQ(d.message(), "[Too long for the terminal's clipboard]");
}

std::vector<std::string> titles(EditorDriver& d) {
  std::vector<std::string> v;
  for (const auto& t : d.term().titles()) v.push_back(t.bytes);
  return v;
}

TEST(WindowTitle, FollowsTheBufferAndItsChangedFlagOnly) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  d.press("C-l");
  std::string program = kReducedBuild ? " - ku" : " - jo";
  EXPECT_EQ(titles(d), std::vector<std::string>{"*scratch*" + program});
  d.press("C-x b \"notes\" return");
  d.press("\"abc\" C-b C-b");  // typing on: the title was set once
  d.press("C-l");
  std::vector<std::string> want{"*scratch*" + program, "notes" + program, "notes [changed]" + program};
  EXPECT_EQ(titles(d), want);
  if (kReducedBuild) return;
  setVar(d, "$term-title", "0");
  d.press("C-l");
  want.push_back("");  // the terminal's own title put back
  EXPECT_EQ(titles(d), want);
  d.press("C-x b \"*scratch*\" return");
  EXPECT_EQ(titles(d), want);
  setVar(d, "$term-title", "1");
  d.press("C-l");
  want.push_back("*scratch* - jo");
  EXPECT_EQ(titles(d), want);
}

}  // namespace
}  // namespace jo::test
