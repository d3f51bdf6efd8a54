// The POSIX terminal layer over a fake tty: what it writes, and what typed
// bytes become by the time the key reader hands them out.
#include "platform/posix/posix_terminal.hh"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/startup.hh"
#include "core/editor.hh"
#include "core/loop.hh"
#include "display/display_state.hh"
#include "display/frames.hh"
#include "input/bindings.hh"
#include "input/input_state.hh"
#include "input/key_names.hh"
#include "input/key_reader.hh"
#include "platform/fake_channel.hh"
#include "platform/glyph.hh"
#include "text/buffer_list.hh"

namespace jo::test {
namespace {

struct Tty {
  explicit Tty(bool trueColor = false, bool utf8 = true) {
    auto ch = std::make_unique<FakeChannel>();
    fake = ch.get();
    term = std::make_unique<PosixTerminal>(std::move(ch), trueColor, utf8);
  }
  FakeChannel* fake;
  std::unique_ptr<PosixTerminal> term;
};

std::vector<Cell> cells(std::string_view text, CellStyle style = {}) {
  std::vector<Cell> v;
  for (char c : text) v.push_back(Cell{static_cast<uint8_t>(c), style});
  return v;
}

TEST(PosixTerminal, OpenAndCloseLeaveTheTerminalAsFound) {
  Tty t;
  ASSERT_TRUE(t.term->open());
  EXPECT_TRUE(t.fake->raw);
  std::string in = t.fake->allWritten();
  for (const char* s : {"\x1b[?1049h", "\x1b[?7l", "\x1b[?2004h", "\x1b[?2026$p"})
    EXPECT_NE(in.find(s), std::string::npos) << s;
  t.term->setMouseReporting(MouseReporting::AllMotion);
  t.term->setCursorStyle(true);
  t.term->flush();
  size_t before = t.fake->writes.size();
  t.term->close();
  EXPECT_FALSE(t.fake->raw);
  std::string out;
  for (size_t i = before; i < t.fake->writes.size(); ++i) out += t.fake->writes[i];
  for (const char* s : {"\x1b[?1049l", "\x1b[?7h", "\x1b[?2004l", "\x1b[?1003l", "\x1b[?1000l", "\x1b[?25h", "\x1b[0 q"})
    EXPECT_NE(out.find(s), std::string::npos) << s;
}

TEST(PosixTerminal, UnicodeCellsGoOutAsTheirBytes) {
  // A wide character's bytes go with its first cell and none with its
  // second; a letter with its mark goes out whole. A terminal without UTF-8
  // gets one "?" a cell, so the columns stay right.
  const std::vector<Cell> row = {Cell{kGlyphUnicode | kGlyphWide | 0x65e5u}, Cell{kGlyphWideTail}, Cell{'x'},
                                 Cell{clusterGlyph("e\xcc\x81", false)}, Cell{'y'}};
  struct Case {
    bool utf8;
    const char* want;
  } cases[] = {{true, "\xe6\x97\xa5xe\xcc\x81y"}, {false, "??x?y"}};
  for (const Case& c : cases) {
    Tty t(false, c.utf8);
    t.term->open();
    size_t base = t.fake->allWritten().size();
    t.term->putCells(0, 0, row);
    t.term->flush();
    EXPECT_NE(t.fake->allWritten().substr(base).find(c.want), std::string::npos) << c.want;
  }
}

TEST(PosixTerminal, OneWritePerFlushAndNothingWhenNothingChanged) {
  Tty t;
  t.term->open();
  size_t base = t.fake->writes.size();
  for (int r = 0; r < 5; ++r) t.term->putCells(r, 0, cells("hello"));
  t.term->setCursor(2, 3, true);
  t.term->flush();
  EXPECT_EQ(t.fake->writes.size(), base + 1);
  t.term->flush();
  t.term->setCursor(2, 3, true);
  t.term->flush();
  EXPECT_EQ(t.fake->writes.size(), base + 1);
  // Cells written left to right need no cursor move in between.
  t.term->putCells(7, 0, cells("ab"));
  t.term->putCells(7, 2, cells("cd"));
  t.term->flush();
  EXPECT_EQ(t.fake->writes.back().find("\x1b[8;3H"), std::string::npos);
}

TEST(PosixTerminal, SynchronizedOutputOnlyOnceConfirmed) {
  Tty t;
  t.term->open();
  t.term->putCells(0, 0, cells("x"));
  t.term->flush();
  EXPECT_EQ(t.fake->writes.back().find("\x1b[?2026h"), std::string::npos);
  t.fake->arrive("\x1b[?2026;2$y");
  InputEvent ev;
  EXPECT_FALSE(t.term->waitInput(ev, 10));  // the reply is no input
  EXPECT_TRUE(t.term->syncOutput());
  t.term->putCells(0, 0, cells("y"));
  t.term->flush();
  const std::string& w = t.fake->writes.back();
  EXPECT_EQ(w.rfind("\x1b[?2026h", 0), 0u);
  EXPECT_EQ(w.substr(w.size() - 8), "\x1b[?2026l");
}

TEST(PosixTerminal, ColoursAndTheOutputMap) {
  CellStyle s;
  s.fg = TermColor{0x102030, 9};
  s.bg = TermColor{0xa0b0c0, 4};
  s.font = FONT_BOLD | FONT_UNDERLINE;
  const struct {
    bool trueColor, utf8;
    std::string text, expect;
  } cases[] = {
      {false, true, "a", "\x1b[0;1;4;91;44ma"},
      {true, true, "a", "\x1b[0;1;4;38;2;16;32;48;48;2;160;176;192ma"},
      {false, true, "\xe9\x80\x85\x01", "\xc3\xa9\xe2\x82\xac\xe2\x80\xa6\xe2\x98\xba"},
      {false, false, "\xe9\x80\x85\x01", "\xe9???"},
  };
  for (const auto& c : cases) {
    Tty t(c.trueColor, c.utf8);
    t.term->open();
    t.term->putCells(0, 0, cells(c.text, s));
    t.term->flush();
    EXPECT_NE(t.fake->writes.back().find(c.expect), std::string::npos) << c.text << " " << c.trueColor;
  }
}

TEST(PosixTerminal, ColourModeCanBeForced) {
  Tty t(false);
  EXPECT_FALSE(t.term->trueColor());
  t.term->setColorMode(ColorMode::TrueColor);
  EXPECT_TRUE(t.term->trueColor());
  Tty u(true);
  u.term->setColorMode(ColorMode::Ansi16);
  EXPECT_FALSE(u.term->trueColor());
}

// The editor on the fake tty: bytes in, keys out of the key reader.
struct EditorOnTty : Tty {
  EditorOnTty() : ed(*term) {
    term->open();
    Buffer* bp = findBuffer(ed, "*scratch*", BFND_CREATE);
    createFirstFrame(ed, *bp);
    ed.display.screenReady = true;
  }
  Editor ed;
};

TEST(PosixTerminal, TypedSequencesBecomeKeys) {
  const struct {
    std::vector<std::string> pieces;  // arriving 1 ms apart
    const char* keys;
  } cases[] = {
      {{"\x1b[A"}, "up"},
      {{"\x1bOB"}, "down"},
      {{"\x1b[1;5A"}, "C-up"},
      {{"\x1b[1;3D"}, "A-left"},
      {{"\x1b[1;2C"}, "S-right"},
      {{"\x1b[3~"}, "delete"},
      {{"\x1b[6;5~"}, "C-page-down"},
      {{"\x1b[15~"}, "f5"},
      {{"\x1b[24;2~"}, "S-f12"},
      {{"\x1bOP"}, "f1"},
      {{"\x1b[Z"}, "S-tab"},
      {{"\x1b", "[", "A"}, "up"},
      {{"\x1bx"}, "esc x"},
      {{"\x1b[105;5u"}, "C-i"},
      {{"\xc3\xa9"}, "\\xE9"},
      {{"\x1b[<0;3;4M"}, "mouse-pick-1"},
      {{"\x1b[<2;3;4m"}, "mouse-drop-3"},
      {{"\x1b[<64;3;4M"}, "mouse-wup"},
  };
  for (const auto& c : cases) {
    EditorOnTty t;
    for (size_t i = 0; i < c.pieces.size(); ++i) t.fake->arrive(c.pieces[i], static_cast<int64_t>(i));
    KeyCode k = read_command_key(t.ed, false, 0, RCK_QUIET);
    EXPECT_EQ(key_string(t.ed.prefixes, k), c.keys) << c.pieces[0];
    EXPECT_TRUE(t.ed.input.queue.empty()) << c.pieces[0];
    EXPECT_FALSE(t.fake->starved) << c.pieces[0];
  }
}

TEST(PosixTerminal, EscAloneWaitsForTheSequenceToFinish) {
  EditorOnTty t;
  t.fake->arrive("\x1b");
  int64_t start = t.fake->now;
  EXPECT_EQ(get_key(t.ed), key::kEsc);
  int64_t waited = t.fake->now - start;
  EXPECT_GE(waited, 100);
  EXPECT_LT(waited, 250);
}

TEST(PosixTerminal, PasteGoesIntoTheBufferVerbatim) {
  EditorOnTty t;
  t.fake->arrive("\x1b[200~one\r\ttwo (\rthree\x1b[201~z");
  EXPECT_EQ(get_key(t.ed).v, 'z');
  std::string text;
  Buffer* bp = t.ed.curBuffer();
  for (Line* lp = bp->firstLine(); lp != bp->head; lp = lp->next) text += std::string(lp->text(), lp->length) + "|";
  EXPECT_EQ(text, "one|\ttwo (|three|");
  EXPECT_EQ(bp->lineCount, 3);
  EXPECT_EQ(bp->checkInvariants(), "");
  EXPECT_EQ(t.ed.curWindow()->dotLineNo, 2);
  EXPECT_EQ(t.ed.curWindow()->dotOffset, 5);
  // One undo takes the whole paste back.
  EXPECT_EQ(executeCommand(t.ed, t.ed.commands.find("undo"), 0, 1), 1);
  EXPECT_EQ(bp->lineCount, 0);
  EXPECT_EQ(bp->checkInvariants(), "");
}

TEST(PosixTerminal, PasteInAPromptWaitsToBeTaken) {
  EditorOnTty t;
  t.ed.exec.nesting = 1;  // a command is running and reads keys
  t.fake->arrive("\x1b[200~a\nb\x1b[201~");
  EXPECT_EQ(get_key(t.ed), kPasteKey);
  EXPECT_EQ(takePaste(t.ed), "a\nb");
  EXPECT_EQ(takePaste(t.ed), "");
}

// The whole editor, started as jo starts, on the fake tty.
struct StartedOnTty : Tty {
  StartedOnTty() : ed(*term) {
    firstPass(ed, {"jo"});
    startEditor(ed);
  }
  // Types the bytes, then C-l a second later; runs the main loop until all
  // of it is used up.
  void type(std::string_view bytes) {
    fake->arrive(std::string(bytes));
    fake->arrive("\x0c", 1000);
    while (!fake->input.empty() || term->inputPending() || !ed.input.queue.empty()) mainLoopStep(ed);
  }
  std::string text() const {
    std::string s;
    Buffer* bp = ed.curBuffer();
    for (Line* lp = bp->firstLine(); lp != bp->head; lp = lp->next) s += std::string(lp->text(), lp->length) + "|";
    return s;
  }
  Editor ed;
};

TEST(PosixTerminal, TypedTextThe8BitSetCannotHoldIsRefusedAndSaid) {
  const struct {
    const char* bytes;
    const char* text;
    const char* message;
  } cases[] = {
      {"\xc3\xa9\xe6\x97\xa5x", "\xe9x|", "[Cannot enter U+65E5 in 8-bit text]"},
      {"a\xf0\x9f\x98\x80", "a|", "[Cannot enter U+1F600 in 8-bit text]"},
      {"\xe2\x82\xac\xff", "\x80|", "[Cannot enter malformed UTF-8]"},
      {"\x1b[200~a\xe6\x97\xa5"
       "b\x1b[201~",
       "", "[Paste refused: cannot enter U+65E5 in 8-bit text]"},
      // While the translation table waits for the rest of a sequence.
      {"\x1b\xe6\x97\xa5", "", "[Cannot enter U+65E5 in 8-bit text]"},
  };
  for (const auto& c : cases) {
    StartedOnTty t;
    t.ed.globalModes.clear(Mode::Quiet);  // the bell sounds
    // *scratch* follows the locale; this is about 8-bit text.
    t.ed.curBuffer()->encoding = TextEncoding::Byte8;
    t.type(c.bytes);
    EXPECT_EQ(t.text(), c.text) << c.bytes;
    const auto& log = t.ed.display.messageLog;
    EXPECT_NE(std::find(log.begin(), log.end(), c.message), log.end()) << c.bytes;
    EXPECT_NE(t.fake->allWritten().find('\a'), std::string::npos) << c.bytes;
    EXPECT_FALSE(t.fake->starved) << c.bytes;
  }
}

// In a buffer that holds UTF-8, typed and pasted text goes in as the bytes
// the terminal sent: no lead byte is taken for a prefix, no byte is lost.
TEST(PosixTerminal, TypedAndPastedUtf8GoesInAsItsBytes) {
  const struct {
    const char* bytes;
    const char* text;
    const char* later = "";  // typed after the screen has been redrawn
  } cases[] = {
      {"caf\xc3\xa9 na\xc3\xafve \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e \xf0\x9f\x98\x80",
       "caf\xc3\xa9 na\xc3\xafve \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e \xf0\x9f\x98\x80|"},
      {"\xe2\x82\xac\xc2\xa0", "\xe2\x82\xac\xc2\xa0|"},  // what the 8-bit set holds stays UTF-8 too
      {"\x1b[200~\xe6\x97\xa5\r\nb\xcc\x81\x1b[201~", "\xe6\x97\xa5|b\xcc\x81|"},
      {"\x1b[200~\xff\xc3(\x1b[201~", "\xff\xc3(|"},  // a paste is its exact bytes
      {"\x1b[26085u", "\xe6\x97\xa5|"},
      // Esc and a character make one key, unbound: none of its bytes is typed.
      {"\x1b\xe6\x97\xa5", "x|", "x"},
      {"\x1b\xc3\xa9", "y|", "y"},
  };
  for (const auto& c : cases) {
    StartedOnTty t;
    t.ed.curBuffer()->encoding = TextEncoding::Utf8;
    t.type(c.bytes);
    if (*c.later) t.type(c.later);
    EXPECT_EQ(t.text(), c.text) << c.bytes;
    EXPECT_EQ(t.ed.curBuffer()->checkInvariants(), "") << c.bytes;
    EXPECT_FALSE(t.fake->starved) << c.bytes;
  }
}

// Typed ahead faster than the editor takes it (a paste the terminal does not
// bracket), UTF-8 text loses no byte however the queue fills.
TEST(PosixTerminal, Utf8TypedAheadLosesNothing) {
  StartedOnTty t;
  t.ed.curBuffer()->encoding = TextEncoding::Utf8;
  std::string text;
  for (int i = 0; i < 300; ++i) text += i % 3 ? "\xe6\x97\xa5" : "\xf0\x9f\x98\x80";
  t.type(text);
  EXPECT_EQ(t.text(), text + "|");
}

// Bound, esc and the lead byte run the command; the rest of the character's
// bytes are no keys of their own.
TEST(PosixTerminal, EscAndAUtf8CharacterBoundRunOneCommand) {
  StartedOnTty t;
  t.ed.curBuffer()->encoding = TextEncoding::Utf8;
  ASSERT_TRUE(bindGlobal(t.ed, KeyCode(0x10c3), t.ed.commands.find("beginning-of-line")));
  t.type("ab\x1b\xc3\xa9y");
  EXPECT_EQ(t.text(), "yab|");
}

TEST(PosixTerminal, ResizeAsksForARedraw) {
  EditorOnTty t;
  t.fake->wakeups = WAKE_RESIZE;
  EXPECT_EQ(get_key(t.ed), key::kRedraw);
  EXPECT_TRUE(t.ed.display.garbage);
}

}  // namespace
}  // namespace jo::test
