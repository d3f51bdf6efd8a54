// The message-line prompt: editing, history, completion, yes/no.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "core/modes.hh"
#include "display/message_line.hh"
#include "display_fixture.hh"
#include "input/bindings.hh"
#include "input/history.hh"
#include "input/input_state.hh"
#include "input/key_names.hh"
#include "input/key_reader.hh"
#include "input/prompt.hh"

namespace jo::test {
namespace {

// The keys are queued before the prompt opens, because ml_input reads them before it returns. The
// answer comes back whatever happened, so a caller that cares about an abort must pass result.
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
  // An abort returns -1, which keeps it apart from 1 for an answer and 0 for an empty one.
  ask(s, "\"xy\" C-g", 0, 0, &r);
  EXPECT_EQ(r, -1);
  EXPECT_EQ(s.d.message(), "[Aborted]");
}

TEST(Prompt, HistoryListsAndDefaults) {
  Screen s(6, 40);
  // Twenty different answers fill the list, newest first: a19 at the front, a0 at the back. The
  // next new answer has to push one out.
  for (int i = 0; i < 20; ++i) ask(s, "\"a" + std::to_string(i) + "\" return");
  // The reference stays bound to the live list, so the checks below see each later prompt's effect
  // without fetching it again.
  const auto& h = historyList(s.ed(), HistoryKind::General);
  ASSERT_EQ(h.size(), 20u);
  ask(s, "\"new\" return");
  EXPECT_EQ(h.size(), 20u);
  EXPECT_EQ(h.front(), "new");
  EXPECT_EQ(h.back(), "a1");  // a0 dropped
  // The list is now new, a19, a18, a17, a16, so this is a16. It is copied because the next answer
  // reorders the list under the index.
  std::string fifth = h[4];
  // Giving an old answer again moves it to the front instead of adding a second copy, so the size
  // stays at 20.
  ask(s, "\"" + fifth + "\" return");
  EXPECT_EQ(h.front(), fifth);
  EXPECT_EQ(h.size(), 20u);
  EXPECT_EQ(std::count(h.begin(), h.end(), fifth), 1);
  // With def at 1, an empty answer takes the newest history entry, a16, and the prompt shows it in
  // brackets beforehand.
  EXPECT_EQ(ask(s, "return", 0, 1), fifth);
  EXPECT_EQ(s.row(5), "Say (default [" + fifth + "]):");
  // Browsing: the newest entry, then the next older one.
  historyAdd(s.ed(), HistoryKind::Buffer, "old");
  historyAdd(s.ed(), HistoryKind::Buffer, "newer");
  int id = s.ed().commands.find("backward-line");
  // The prompt looks keys up in its own table. With backward-line bound there, up walks back
  // through the history.
  bindKey(s.ed(), s.ed().bindings.messageLine, key::kUp, id);
  EXPECT_EQ(ask(s, "\"typed\" up up return", 0x01 | 0x400), "old");
  // Four presses go past the entries added above, and the text typed before browsing comes back
  // instead of being lost.
  EXPECT_EQ(ask(s, "\"typed\" up up up up return", 0x01 | 0x400), "typed");
}

TEST(Prompt, CommandCompletion) {
  Screen s(12, 80);
  // Several commands begin with "fo", so tab adds only what they share and stops at "forward-".
  EXPECT_EQ(ask(s, "\"fo\" tab return", MLI_COMMAND), "forward-");
  // A second completion of the same answer lists the candidates; keys still
  // waiting keep the listing on the screen for the check.
  ask(s, "\"fo\" tab tab return x", MLI_COMMAND);
  EXPECT_NE(s.text().find("forward-char"), std::string::npos);
  EXPECT_NE(s.text().find("forward-word"), std::string::npos);
  // The spare x may sit in the input queue or still in the terminal. Both are emptied, or it would
  // be typed into the next prompt.
  s.ed().input.queue.clear();
  while (s.d.term().pendingEvents()) get_key(s.ed());
  EXPECT_EQ(s.ed().curFrame->windows->next, nullptr);  // the list window is gone again
  // The first tab already finishes the name, so the second has nothing to add and only reports
  // that.
  EXPECT_EQ(ask(s, "\"split-window-v\" tab tab return", MLI_COMMAND), "split-window-vertically");
  EXPECT_NE(s.row(11).find(" [Sole completion]"), std::string::npos);
  ask(s, "\"zz\" tab return", MLI_COMMAND);
  EXPECT_NE(s.row(11).find(" [No match]"), std::string::npos);
  // ask passes a null list, so MLI_LIST has no candidates and reports it in other words than a
  // command name that matches nothing.
  ask(s, "\"zz\" tab return", MLI_LIST);
  EXPECT_NE(s.row(11).find(" [No expansion]"), std::string::npos);
  // A typed blank completes a buffer name just as tab does.
  EXPECT_EQ(ask(s, "\"*scr\" \" \" return", MLI_BUFFER), "*scratch*");
}

TEST(Prompt, YesNo) {
  Screen s(6, 40);
  // The x is no valid answer and is passed over. The capital Y counts as y and is echoed in lower
  // case.
  s.d.keys("x Y");
  EXPECT_EQ(ml_yes_no(s.ed(), "Really"), 1);
  EXPECT_EQ(s.row(5), "Really (?/y/n) ? y");
  s.d.keys("n");
  EXPECT_EQ(ml_yes_no(s.ed(), "Really"), 0);
  s.d.keys("C-g");
  EXPECT_EQ(ml_yes_no(s.ed(), "Really"), -1);
  s.d.keys("q b");
  EXPECT_EQ(ml_get_answer(s.ed(), "Pick: ", 0, "ab", ""), 'b');
  // Both keys were used up by the call before. With this flag and nothing to read the result is
  // -2, distinct from -1 for C-g and from an answer character.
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
  // The process id keeps test runs going on at the same time out of each other's directory;
  // remove_all clears what an earlier run with the same id left.
  fs::path dir = fs::temp_directory_path() / ("jo-complete-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "alps");
  std::ofstream(dir / "alpha.txt") << "a";
  std::ofstream(dir / "alpha.o") << "o";
  std::ofstream(dir / "beta") << "b";
  Screen s(12, 80);
  const std::string d = dir.string() + "/";
  EXPECT_EQ(ask(s, "\"" + d + "b\" tab return", MLI_FILE), d + "beta");
  // The names alpha.txt, alpha.o and alps share no more than "alp", so tab leaves the answer as
  // typed.
  EXPECT_EQ(ask(s, "\"" + d + "alp\" tab return", MLI_FILE), d + "alp");
  EXPECT_EQ(ask(s, "\"" + d + "alps\" tab return", MLI_FILE), d + "alps/");
  // Without this, "alpha" would stop at "alpha." because two files match. Ignoring .o leaves
  // alpha.txt as the only candidate.
  s.ed().display.fileIgnore = ".o";
  EXPECT_EQ(ask(s, "\"" + d + "alpha\" tab return", MLI_FILE), d + "alpha.txt");
  fs::remove_all(dir);

  // The candidates for MLI_LIST come from the caller by pointer, so the vector has to live until
  // ml_input returns.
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
  // C-w cuts "two" back to the mark and leaves "one ". C-a then goes to the start, and C-y puts
  // "two" in front of it.
  EXPECT_EQ(ask(s, "\"one \" C-space \"two\" C-w C-a C-y return"), "twoone ");
  // This relies on the kill made by the prompt before: C-y brings "three", and reyank replaces it
  // with the older "two".
  EXPECT_EQ(ask(s, "\"x \" C-space \"three\" C-w C-y esc y return"), "x two");
}

}  // namespace
}  // namespace jo::test

#include "display/display_state.hh"
#include "text/text_state.hh"

namespace jo::test {
namespace {

// The whole text travels in one event, unlike keys(), which sends single keystrokes that the
// prompt may treat as commands.
InputEvent pasteEvent(std::string text) {
  InputEvent ev;
  ev.kind = InputEvent::Kind::Paste;
  ev.text = std::move(text);
  return ev;
}

TEST(Prompt, PasteGoesInVerbatim) {
  Screen s(6, 40);
  s.d.setText("{|}");
  // Quiet mode would keep the bell from sounding, and the bell counts below would prove nothing.
  s.ed().globalModes.clear(Mode::Quiet);
  // No completion on the pasted blank, no case folding, the line break kept.
  s.d.keys("\"ab\"");
  s.d.term().pushEvent(pasteEvent("C D\nE"));
  s.d.keys("\"F\" return");
  std::string answer;
  EXPECT_EQ(ml_input(s.ed(), "Say", MLI_COMMAND | MLI_LOWER, answer, 64), 1);
  // MLI_LOWER turns the typed F into f, while the pasted C, D and E keep their case.
  EXPECT_EQ(answer, "abC D\nEf");
  EXPECT_EQ(s.row(5), "Say: abC D^JEf");
  EXPECT_EQ(s.d.text(), "");  // none of it reached the buffer
  EXPECT_FALSE(s.ed().input.messageLineReading);
  EXPECT_EQ(s.d.term().bells(), 0);

  // Only what fits goes in, with the bell.
  s.d.term().pushEvent(pasteEvent("123456789"));
  s.d.keys("return");
  // A limit of 6 leaves room for five characters, so 6 to 9 are dropped. The prompt still succeeds
  // with what fitted.
  EXPECT_EQ(ml_input(s.ed(), "Say", 0, answer, 6), 1);
  EXPECT_EQ(answer, "12345");
  EXPECT_EQ(s.d.term().bells(), 1);

  // A one-key question takes no paste, and leaves none for the next prompt.
  s.d.term().pushEvent(pasteEvent("yes"));
  s.d.keys("n");
  EXPECT_EQ(ml_yes_no(s.ed(), "Really"), 0);
  s.d.keys("return");
  // An empty answer returns 0. Had the paste survived the question, "yes" would be the answer here
  // and the result 1.
  EXPECT_EQ(ml_input(s.ed(), "Say", 0x40, answer, 64), 0);
}

TEST(Prompt, AltKeysFallBackToEscapeBindingsWithTheSystemBit) {
  struct {
    bool altAsEsc;
    // From the start of "abc def", forward-word puts X after "abc". Without the bit A-f does
    // nothing, and X goes in at column 0.
    const char* want;
  } cases[] = {{true, "abcX def"}, {false, "Xabc def"}};
  for (auto c : cases) {
    Screen s(6, 40);
    if (c.altAsEsc) s.ed().settings.system |= 0x4000;
    else s.ed().settings.system &= ~0x4000u;
    // A-f has no binding of its own; esc f is forward-word.
    s.d.keys("\"abc def\" C-a A-f \"X\" return");
    std::string answer;
    ml_input(s.ed(), "Say", 0, answer, 64);
    EXPECT_EQ(answer, c.want) << c.altAsEsc;
  }
}

TEST(Prompt, BellsFollowQuietMode) {
  struct {
    bool quiet;
    int bells;
    bool tag;
  } cases[] = {{true, 0, true}, {false, 1, false}};
  for (auto c : cases) {
    SCOPED_TRACE(c.quiet ? "quiet" : "not quiet");
    Screen s(6, 40);
    if (!c.quiet) s.ed().globalModes.clear(Mode::Quiet);
    s.update();
    // Only the difference counts, so rings from start-up do not matter.
    const int before = s.d.term().bells();
    // An error drops the keys typed ahead of it.
    s.d.keys("\"xyz\"");
    EXPECT_EQ(mlWrite(s.ed(), ML_ERROR, "[Oops %d]", 3), 0);
    EXPECT_EQ(s.d.term().bells() - before, c.bells);
    EXPECT_EQ(s.d.message(), "[Oops 3]");
    EXPECT_EQ(s.d.term().pendingEvents() + s.ed().input.queue.size(), 0u);
    const std::string row = s.row(5);
    // The tag is flush right: 8 characters of message, 26 blanks and 6 of tag make up the 40
    // columns.
    EXPECT_EQ(row == "[Oops 3]" + std::string(26, ' ') + "[BELL]", c.tag) << row;
    if (c.tag) {
      const auto& cells = s.d.term().cells()[5];
      EXPECT_NE(styleName(cells[39].style), styleName(cells[0].style));
      // The next message takes the tag away.
      mlWrite(s.ed(), 0, "fine");
      EXPECT_EQ(s.row(5), "fine");
    }
    // An unbound key in a prompt rings the same way and changes nothing.
    s.d.keys("\"ab\" f12 \"c\" return");
    std::string answer;
    ml_input(s.ed(), "Say", 0, answer, 64);
    EXPECT_EQ(answer, "abc");
    // The error and the f12 key each rang once, which makes 2 when not quiet and 0 when quiet.
    EXPECT_EQ(s.d.term().bells() - before, 2 * c.bells);
  }
}

TEST(Prompt, BellStopsAPlayingKeyboardMacro) {
  Screen s(6, 60);
  s.d.keys("C-x ( \"ab\" C-x )");
  s.d.run();
  playKeys(s.ed(), "xyz", 1);
  mlWrite(s.ed(), ML_ERROR, "[Oops]");
  EXPECT_EQ(s.ed().exec.kbdMacro, KbdMacroState::Stopped);
  // The notice about the macro replaces the error text that caused the ring.
  EXPECT_EQ(s.d.message(), "Macro terminated by ringing the bell");
}

TEST(SecretPrompt, LeavesNoTrace) {
  if constexpr (!kHasCry) GTEST_SKIP();
  Screen s(6, 60);
  s.d.setText("{|}");
  s.d.press("q");
  // A copy of all the lists, not a reference, so that the comparison after the prompt means
  // something.
  const auto historiesBefore = s.ed().display.history;
  const size_t killsBefore = s.ed().text.killRing.size();
  // Typed, killed with C-k, typed again: asterisks only, nothing kept.
  s.d.keys("\"s3\" C-a C-k \"cr\" up \"et\" return");
  std::string answer;
  EXPECT_EQ(ml_input(s.ed(), "Key", MLI_SECRET, answer, 64, 1, nullptr), 1);
  EXPECT_EQ(answer, "cret");
  EXPECT_EQ(s.row(5), "Key: ****");
  EXPECT_EQ(s.ed().display.history, historiesBefore);
  EXPECT_EQ(s.ed().text.killRing.size(), killsBefore);
  EXPECT_EQ(recentKeys(s.ed()), "q");

  // Recorded: the macro holds the command but not the answer; playing it asks again.
  s.ed().input.kbdText.clear();
  s.ed().exec.kbdMacro = KbdMacroState::Recording;
  s.d.press("esc x \"set-encryption-key\" return \"pw1\" return \"z\"");
  ASSERT_EQ(s.ed().exec.kbdMacro, KbdMacroState::Recording);
  s.ed().exec.kbdMacro = KbdMacroState::Stopped;
  ASSERT_TRUE(s.ed().curBuffer()->hasCryptKey) << s.d.message();
  EXPECT_EQ(s.ed().curBuffer()->cryptKey.view(), "pw1");
  EXPECT_EQ(s.ed().input.kbdText.find("pw1"), std::string::npos);
  EXPECT_NE(s.ed().input.kbdText.find("set-encryption-key"), std::string::npos);
  playKeys(s.ed(), std::string(s.ed().input.kbdText), 1);
  // The playing macro stops at the key prompt and takes its answer from these fresh keys.
  s.d.press("\"pw2\" return");
  EXPECT_EQ(s.ed().curBuffer()->cryptKey.view(), "pw2");
  // The macro goes on after the answer ("z" was still to come) to its end.
  EXPECT_EQ(s.ed().exec.kbdMacro, KbdMacroState::Stopped);
  // One z was typed while recording and one came from the playback, both after the first q.
  EXPECT_EQ(s.d.text(), "qzz\n");
  // Recent keys are listed with blanks between them, so a typed "pw" would appear as "p w".
  EXPECT_EQ(recentKeys(s.ed()).find("p w"), std::string::npos);
  for (const auto& list : s.ed().display.history)
    for (const std::string& h : list) EXPECT_EQ(h.find("pw"), std::string::npos) << h;
}

}  // namespace
}  // namespace jo::test
