// The message-line prompt: editing, history, completion, yes/no.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "display/message_line.hh"
#include "display_fixture.hh"
#include "input/history.hh"
#include "input/bindings.hh"
#include "input/key_names.hh"
#include "input/key_reader.hh"
#include "input/prompt.hh"

namespace jo::test {
namespace {

std::string ask(Screen& s, const std::string& keys, unsigned flags = 0, int def = 0, int* result = nullptr) {
  s.d.keys(keys);
  std::string answer;
  int r = ml_input(s.ed(), "Say", flags, answer, 64, def, nullptr);
  if (result) *result = r;
  return answer;
}

TEST(Prompt, EditsAndAborts) {
  Screen s(6, 40);
  int r;
  EXPECT_EQ(ask(s, "\"abc\" backspace \"d\" return", 0, 0, &r), "abd");
  EXPECT_EQ(r, 1);
  EXPECT_EQ(s.row(5), "Say: abd");
  ask(s, "\"xy\" C-g", 0, 0, &r);
  EXPECT_EQ(r, -1);
  EXPECT_EQ(s.d.message(), "[Aborted]");
}

TEST(Prompt, HistoryListsAndDefaults) {
  Screen s(6, 40);
  for (int i = 0; i < 20; ++i) ask(s, "\"a" + std::to_string(i) + "\" return");
  const auto& h = historyList(s.ed(), HistoryKind::General);
  ASSERT_EQ(h.size(), 20u);
  ask(s, "\"new\" return");
  EXPECT_EQ(h.size(), 20u);
  EXPECT_EQ(h.front(), "new");
  EXPECT_EQ(h.back(), "a1");  // a0 dropped
  std::string fifth = h[4];
  ask(s, "\"" + fifth + "\" return");
  EXPECT_EQ(h.front(), fifth);
  EXPECT_EQ(h.size(), 20u);
  EXPECT_EQ(std::count(h.begin(), h.end(), fifth), 1);
  EXPECT_EQ(ask(s, "return", 0, 1), fifth);
  EXPECT_EQ(s.row(5), "Say (default [" + fifth + "]):");
  // Browsing: the newest entry, then the next older one.
  historyAdd(s.ed(), HistoryKind::Buffer, "old");
  historyAdd(s.ed(), HistoryKind::Buffer, "newer");
  int id = s.ed().commands.find("backward-line");
  bindKey(s.ed(), s.ed().bindings.messageLine, key::kUp, id);
  EXPECT_EQ(ask(s, "\"typed\" up up return", 0x01 | 0x400), "old");
  EXPECT_EQ(ask(s, "\"typed\" up up up up return", 0x01 | 0x400), "typed");
}

TEST(Prompt, CommandCompletion) {
  Screen s(12, 80);
  EXPECT_EQ(ask(s, "\"fo\" tab return", MLI_COMMAND), "forward-");
  // A second completion of the same answer lists the candidates; keys still
  // waiting keep the listing on the screen for the check.
  ask(s, "\"fo\" tab tab return x", MLI_COMMAND);
  EXPECT_NE(s.text().find("forward-char"), std::string::npos);
  EXPECT_NE(s.text().find("forward-word"), std::string::npos);
  s.ed().input.queue.clear();
  while (s.d.term().pendingEvents()) get_key(s.ed());
  EXPECT_EQ(s.ed().curFrame->windows->next, nullptr);  // the list window is gone again
  EXPECT_EQ(ask(s, "\"split-window-v\" tab tab return", MLI_COMMAND), "split-window-vertically");
  EXPECT_NE(s.row(11).find(" [Sole completion]"), std::string::npos);
  ask(s, "\"zz\" tab return", MLI_COMMAND);
  EXPECT_NE(s.row(11).find(" [No match]"), std::string::npos);
  ask(s, "\"zz\" tab return", MLI_LIST);
  EXPECT_NE(s.row(11).find(" [No expansion]"), std::string::npos);
  EXPECT_EQ(ask(s, "\"*scr\" \" \" return", MLI_BUFFER), "*scratch*");
}

TEST(Prompt, YesNo) {
  Screen s(6, 40);
  s.d.keys("x Y");
  EXPECT_EQ(ml_yes_no(s.ed(), "Really"), 1);
  EXPECT_EQ(s.row(5), "Really (?/y/n) ? y");
  s.d.keys("n");
  EXPECT_EQ(ml_yes_no(s.ed(), "Really"), 0);
  s.d.keys("C-g");
  EXPECT_EQ(ml_yes_no(s.ed(), "Really"), -1);
  s.d.keys("q b");
  EXPECT_EQ(ml_get_answer(s.ed(), "Pick: ", 0, "ab", ""), 'b');
  EXPECT_EQ(ml_get_answer(s.ed(), "Pick: ", 0x02, "ab", ""), -2);
}

}  // namespace
}  // namespace jo::test

#include <filesystem>
#include <fstream>

#include "input/completion.hh"

namespace jo::test {
namespace {

TEST(Prompt, FileAndListCompletion) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("jo-complete-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "alps");
  std::ofstream(dir / "alpha.txt") << "a";
  std::ofstream(dir / "alpha.o") << "o";
  std::ofstream(dir / "beta") << "b";
  Screen s(12, 80);
  const std::string d = dir.string() + "/";
  EXPECT_EQ(ask(s, "\"" + d + "b\" tab return", MLI_FILE), d + "beta");
  EXPECT_EQ(ask(s, "\"" + d + "alp\" tab return", MLI_FILE), d + "alp");
  EXPECT_EQ(ask(s, "\"" + d + "alps\" tab return", MLI_FILE), d + "alps/");
  s.ed().display.fileIgnore = ".o";
  EXPECT_EQ(ask(s, "\"" + d + "alpha\" tab return", MLI_FILE), d + "alpha.txt");
  fs::remove_all(dir);

  std::vector<std::string> modes = modeNameList();
  s.d.keys("\"bi\" tab return");
  std::string answer;
  EXPECT_EQ(ml_input(s.ed(), "Mode", MLI_LIST, answer, 64, 0, &modes), 1);
  EXPECT_EQ(answer, "binary");
}

}  // namespace
}  // namespace jo::test

namespace jo::test {
namespace {

TEST(Prompt, CutAndYankThroughTheKillRing) {
  Screen s(6, 40);
  auto bind = [&](const char* keyName, const char* command) {
    bindKey(s.ed(), s.ed().bindings.messageLine, parse_key_string(s.ed().prefixes, keyName),
            s.ed().commands.find(command));
  };
  bind("C-space", "set-mark");
  bind("C-w", "kill-region");
  bind("C-y", "yank");
  bind("esc y", "reyank");
  bind("C-a", "beginning-of-line");
  EXPECT_EQ(ask(s, "\"one \" C-space \"two\" C-w C-a C-y return"), "twoone ");
  EXPECT_EQ(ask(s, "\"x \" C-space \"three\" C-w C-y esc y return"), "x two");
}

}  // namespace
}  // namespace jo::test
