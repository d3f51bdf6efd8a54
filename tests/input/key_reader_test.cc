// The key reader on the in-memory terminal: the queue, translation, keyboard
// macros, timers and $recent-keys.
#include "input/key_reader.hh"

#include <gtest/gtest.h>

#include "core/editor.hh"
#include "core/loop.hh"
#include "display/message_line.hh"
#include "input/bindings.hh"
#include "input/input_state.hh"
#include "input/key_names.hh"
#include "input/timers.hh"
#include "input/translate.hh"
#include "support/editor_driver.hh"
#include "text/buffer_list.hh"

namespace jo::test {
namespace {

// Keeps each key separate instead of folding prefixes, because the translation tree is walked one
// key at a time: "esc [ A" must come out as three codes.
std::vector<KeyCode> keys(Editor& ed, std::string_view s) {
  std::vector<KeyCode> out;
  EXPECT_TRUE(parseKeySequence(ed.prefixes, s, out)) << s;
  return out;
}

// Every key get_key delivers for what was typed, as key strings.
std::string delivered(EditorDriver& d) {
  std::string out;
  // Both sources count: a key may still be a terminal event or may already have moved to the
  // queue. The test comes before the read, so a sequence that is discarded leaves get_key with
  // nothing to deliver.
  while (d.term().pendingEvents() || !d.ed().input.queue.empty()) {
    KeyCode k = get_key(d.ed());
    out += (out.empty() ? "" : " ") + key_string(d.ed().prefixes, k);
  }
  return out;
}

TEST(KeyReader, TranslationTable) {
  const struct {
    const char* typed;
    const char* expect;
  } cases[] = {
      {"esc [ A", "up"},
      {"esc [ A esc [ A", "up up"},
      {"x esc [ A y", "x up y"},
      {"esc [ B", "\\x00"},  // discarded: nothing comes out ...
      {"esc [ C", "esc [ C"},  // no entry: unchanged
      {"esc [ 1 ; 5 A", "C-up"},  // the longer sequence wins over "esc [ 1"
      {"esc [ 1 z", "f1 z"},
  };
  for (const auto& c : cases) {
    // A new editor for each row, so that neither keys nor translations carry over from the row
    // before.
    EditorDriver d;
    Editor& ed = d.ed();
    auto seq = [&](const char* s) { return keys(ed, s); };
    translateInsert(ed.input.translate, seq("esc [ A"), key::kUp.v, 100);
    translateInsert(ed.input.translate, seq("esc [ B"), kTranslateDiscard, 100);
    translateInsert(ed.input.translate, seq("esc [ 1"), specialKey(14).v, 100);
    translateInsert(ed.input.translate, seq("esc [ 1 ; 5 A"), KeyCode(0xa59).v, 100);
    d.keys(c.typed);
    std::string got = delivered(d);
    // ... so the reader, run dry, hands out the abort key ("C-g").
    if (std::string(c.typed) == "esc [ B") EXPECT_EQ(got, "C-g");
    else EXPECT_EQ(got, c.expect) << c.typed;
  }
}

// "esc" could be the start of "esc [ A", so get_key holds it back until the entry's 250 ms have
// passed with no further key. The in-memory clock makes the wait exact.
TEST(KeyReader, EscAloneComesAfterTheWait) {
  EditorDriver d;
  Editor& ed = d.ed();
  translateInsert(ed.input.translate, keys(ed, "esc [ A"), key::kUp.v, 250);
  d.keys("esc");
  int64_t t0 = ed.platform.nowMs();
  EXPECT_EQ(get_key(ed), key::kEsc);
  EXPECT_EQ(ed.platform.nowMs() - t0, 250);
}

TEST(KeyReader, TranslateKeyCommand) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  Editor& ed = d.ed();
  int id = ed.commands.find("translate-key");
  d.keys("\"esc O x\" return \"up\" return");
  // The third argument says whether a numeric argument was given and the fourth is its value. Here
  // 40 is given; the next definition gives none.
  EXPECT_EQ(executeCommand(ed, id, 1, 40), 1);
  d.keys("\"esc O y\" return return");
  EXPECT_EQ(executeCommand(ed, id, 0, 1), 1);
  d.keys("\"esc O fred\" return");
  EXPECT_EQ(executeCommand(ed, id, 0, 1), 0);
  // An argument of 0 asks for no key and writes the entries to the "*translate-key*" buffer. The
  // rejected "esc O fred" must not show up there.
  EXPECT_EQ(executeCommand(ed, id, 0, 0), 1);
  Buffer* list = findBuffer(ed, "*translate-key*", 0);
  ASSERT_NE(list, nullptr);
  std::string text;
  // The lines form a ring closed by head, which ends the walk and is not itself text.
  for (Line* lp = list->firstLine(); lp != list->head; lp = lp->next) text += std::string(lp->text(), lp->length) + "\n";
  EXPECT_EQ(text,
            "    \"esc O x\" ..................... \"up\"\n"
            "    \"esc O y\" ..................... \"\"\n");
  // Aligned with the other listings: dots through column 34, the value from 36.
  EXPECT_EQ(text.find(" \"up\""), 35u);
  const TranslateNode* o = translateChild(*translateChild(ed.input.translate, key::kEsc), KeyCode('O'));
  // Both sequences pass through the node for 'O', so they share one wait: it is 250 after the
  // second definition, although the first was given 40.
  EXPECT_EQ(o->waitMs, 250);
  // -1 stops translating but keeps the entry.
  d.keys("\"esc O x\" return");
  EXPECT_EQ(executeCommand(ed, id, 1, -1), 1);
  // The child is still found after -1; just its output has gone back to 0.
  EXPECT_EQ(translateChild(*o, KeyCode('x'))->output, 0);
}

// Each key that finds the queue full is dropped with one bell: 130 keys against 128 places makes
// two.
TEST(KeyReader, QueueHolds128AndRingsWhenFull) {
  EditorDriver d;
  Editor& ed = d.ed();
  for (int i = 0; i < 130; ++i) queue_key(ed, KeyCode('a'));
  EXPECT_EQ(ed.input.queue.count(), 128);
  EXPECT_EQ(d.term().bells(), 2);
}

// pollAbort notices C-g although 'x' is ahead of it, and takes neither key away. The flag is
// cleared by the time C-g itself has been read, so an abort is not seen twice.
TEST(KeyReader, AbortKeySetsTheFlagAndIsStillRead) {
  EditorDriver d;
  Editor& ed = d.ed();
  d.keys("x C-g y");
  EXPECT_TRUE(pollAbort(ed));
  EXPECT_EQ(get_key(ed).v, 'x');
  EXPECT_EQ(get_key(ed), key::kCtrlG);
  EXPECT_FALSE(ed.input.abortFlag);
  EXPECT_EQ(get_key(ed).v, 'y');
}

TEST(KeyReader, RecentKeysNewestFirst) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  d.press("a b c C-x C-j");
  std::string r = recentKeys(d.ed());
  // Matches just the start of the string, as anything read earlier would follow the five newest
  // keys.
  EXPECT_EQ(r.rfind("C-j C-x c b a", 0), 0u) << r;
  clearRecentKeys(d.ed());
  EXPECT_EQ(recentKeys(d.ed()), "");
  for (int i = 0; i < 150; ++i) d.keys("x");
  d.run();
  r = recentKeys(d.ed());
  // Of the 150 keys 99 are remembered: 99 letters and 98 blanks between them make 197 characters.
  EXPECT_EQ(r.size(), 99u * 2 - 1);
}

// A plain 'a' takes one byte, while 0x1c is doubled and 0 becomes 0x1c 0x01, which gives the five
// bytes checked first. Codes above 0xff and the escape byte in either half must survive the round
// trip, and reading at the end of the string reports false.
TEST(KeyReader, EscapedKeysReadBack) {
  const uint16_t codes[] = {'a', 0x1c, 0, 0x2006, 0x1c1c, 0x1c00, 0x0001, 0x80c, 0xffff};
  std::string s;
  for (uint16_t c : codes) appendEscapedKey(s, KeyCode(c));
  EXPECT_EQ(s.substr(0, 5), std::string("a\x1c\x1c\x1c\x01", 5));
  size_t pos = 0;
  for (uint16_t c : codes) {
    KeyCode k;
    ASSERT_TRUE(readEscapedKey(s, pos, k));
    EXPECT_EQ(k.v, c);
  }
  KeyCode k;
  EXPECT_FALSE(readEscapedKey(s, pos, k));
}

TEST(KeyReader, KeyboardMacroPlaysThenRecords) {
  EditorDriver d;
  Editor& ed = d.ed();
  std::string m;
  appendEscapedKey(m, KeyCode('a'));
  appendEscapedKey(m, key::kUp);
  // Two plays of "a up" supply four keys before the typed 'z' is reached, and the macro state has
  // to be back at Stopped once they are used up.
  playKeys(ed, m, 2);
  d.keys("z");
  std::string got;
  for (int i = 0; i < 5; ++i) got += key_string(ed.prefixes, get_key_recorded(ed)) + " ";
  EXPECT_EQ(got, "a up a up z ");
  EXPECT_EQ(ed.exec.kbdMacro, KbdMacroState::Stopped);

  // Recording leaves out mouse picks, drops and moves.
  ed.exec.kbdMacro = KbdMacroState::Recording;
  // Emptied so that the comparison at the end sees nothing but what this recording adds.
  ed.input.kbdText.clear();
  d.keys("mouse-pick-1 q mouse-move-1 mouse-drop-1 mouse-wup r");
  // The pick in front of 'q' is not handed to the caller either, and the same goes for the move
  // and the drop before mouse-wup.
  EXPECT_EQ(get_key_recorded(ed).v, 'q');
  EXPECT_EQ(get_key_recorded(ed), key::kMouseWup);
  EXPECT_EQ(get_key_recorded(ed).v, 'r');
  std::string expect = "q";
  appendEscapedKey(expect, key::kMouseWup);
  expect += "r";
  EXPECT_EQ(ed.input.kbdText, expect);
}

TEST(KeyReader, FullMacroStopsRecordingWithTheBell) {
  EditorDriver d;
  Editor& ed = d.ed();
  ed.globalModes.clear(Mode::Quiet);
  ed.exec.kbdMacro = KbdMacroState::Recording;
  // With the text already at its limit, one more key must end the recording without being stored.
  // Quiet is cleared above because it would turn the audible bell into a message.
  ed.input.kbdText.assign(kKbdMacroMax, 'x');
  d.keys("a");
  get_key_recorded(ed);
  EXPECT_EQ(ed.exec.kbdMacro, KbdMacroState::Stopped);
  EXPECT_EQ(ed.input.kbdText.size(), kKbdMacroMax);
  EXPECT_EQ(d.term().bells(), 1);
}

TEST(KeyReader, BellKinds) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  Editor& ed = d.ed();
  ed.globalModes.clear(Mode::Quiet);
  mlErase(ed, 0);
  bell(ed, 1);
  EXPECT_EQ(d.term().bells(), 1);
  bell(ed, 0);
  // The text is set flush right on the 80 columns: 74 blanks and the six characters of "[BELL]".
  EXPECT_EQ(d.message(), std::string(74, ' ') + "[BELL]");
  ed.globalModes.set(Mode::Quiet);
  mlErase(ed, 0);
  bell(ed, 1);
  // Still 1: under Quiet even a bell asked for as audible is shown on the message line instead.
  EXPECT_EQ(d.term().bells(), 1);
  EXPECT_EQ(d.message().substr(74), "[BELL]");
  // A binding of the bell key runs instead.
  bindGlobal(ed, specialKey(2), ed.commands.find("about"));
  bell(ed, 1);
  EXPECT_NE(findBuffer(ed, "*about*", 0), nullptr);
}

TEST(KeyReader, PrefixKeysFoldIntoTheCommandKey) {
  const struct {
    const char* typed;
    unsigned flags;
    uint16_t code;
  } cases[] = {
      {"C-x C-f", 0, 0x2006}, {"esc X", 0, 0x1078}, {"C-h b", 0, 0x3062}, {"C-x C-f", RCK_NO_PREFIX, 0x18},
  };
  for (const auto& c : cases) {
    EditorDriver d;
    d.keys(c.typed);
    // RCK_NO_PREFIX returns C-x by itself as 0x18 rather than waiting for C-f. "esc X" folds to
    // the lower-case letter, 0x1000 | 0x78.
    EXPECT_EQ(read_command_key(d.ed(), false, 0, c.flags | RCK_REMEMBER).v, c.code) << c.typed;
    EXPECT_EQ(d.ed().input.lastCommandKey.v, c.code);
  }
}

TEST(Timers, ArmKeepsDueOrderAndFires) {
  EditorDriver d;
  Editor& ed = d.ed();
  // The due times from here are 1050, 1020, 1030 and 1000. A negative delay counts from the given
  // time, or from now if that is 0; a positive one with time 0 counts from now.
  d.term().advanceClock(1000);
  timer_arm(ed, TIMER_IDLE, 0, 50);       // now + 50
  timer_arm(ed, TIMER_MOUSE, 1020, 0);    // at 1020
  timer_arm(ed, TIMER_PAUSE, 1000, -30);  // 1000 + 30
  timer_arm(ed, TIMER_BLINK, 0, -5);      // now
  EXPECT_EQ(ed.input.timers.order, (std::vector<int>{TIMER_BLINK, TIMER_MOUSE, TIMER_PAUSE, TIMER_IDLE}));
  EXPECT_EQ(timers_next_due(ed), 0);
  d.term().advanceClock(25);
  timers_fire(ed);
  EXPECT_TRUE(timerExpired(ed, TIMER_BLINK));
  EXPECT_TRUE(timerExpired(ed, TIMER_MOUSE));
  EXPECT_TRUE(timerArmed(ed, TIMER_PAUSE));
  // The clock stands at 1025, so the timer due at 1030 has 5 ms left.
  EXPECT_EQ(timers_next_due(ed), 5);
  timer_disarm(ed, TIMER_PAUSE);
  EXPECT_EQ(ed.input.timers.order, (std::vector<int>{TIMER_IDLE}));
}

TEST(Timers, CallbackRunsAtTheNextService) {
  if (kReducedBuild) GTEST_SKIP() << "no create-callback";
  EditorDriver d;
  ASSERT_TRUE(d.start());
  Editor& ed = d.ed();
  d.keys("\"about\" return");
  // Even with a delay of 0 the command is not run on the spot. It waits for get_key to service the
  // timers, after which callbackDue returns to -1.
  ASSERT_EQ(executeCommand(ed, ed.commands.find("create-callback"), 1, 0), 1);
  EXPECT_EQ(findBuffer(ed, "*about*", 0), nullptr);
  d.keys("x");
  get_key(ed);
  EXPECT_NE(findBuffer(ed, "*about*", 0), nullptr);
  EXPECT_EQ(ed.input.callbackDue[ed.commands.find("about")], -1);
  EXPECT_FALSE(timerArmed(ed, TIMER_CALLBACK));
}

TEST(Timers, IdleEventsRunWhileTheLoopWaits) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  Editor& ed = d.ed();
  bindGlobal(ed, key::kIdleTime, ed.commands.find("about"));
  ed.exec.kbdMacro = KbdMacroState::Idle;
  InputEvent ev;
  ev.kind = InputEvent::Kind::Key;
  ev.key = KeyCode('k');
  // The key comes only after a wait longer than $idle-time.
  d.term().pushEventAt(d.term().nowMs() + 1500, ev);
  EXPECT_EQ(get_key(ed).v, 'k');
  EXPECT_NE(findBuffer(ed, "*about*", 0), nullptr);
  EXPECT_EQ(ed.input.idleState, 0);
}

}  // namespace
}  // namespace jo::test
