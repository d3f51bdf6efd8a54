// The clipboard and title sequences, and the POSIX layer saving the title it
// found and putting it back on every way out.
#include "platform/posix/osc_sequences.hh"

#include <gtest/gtest.h>

#include "platform/fake_channel.hh"
#include "platform/posix/posix_terminal.hh"

namespace jo::test {
namespace {

TEST(OscSequences, Base64) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"", ""}, {"h", "aA=="}, {"hi", "aGk="}, {"hi!", "aGkh"}, {"\xff\xfe\xfd\xfc", "//79/A=="}};
  for (const auto& c : cases) EXPECT_EQ(base64(c.in), c.out) << c.in;
}

TEST(OscSequences, EditorTextAsUtf8) {
  const struct {
    const char* bytes;
    bool utf8Text;
    const char* out;
  } cases[] = {
      {"a\tb\nc", false, "a\tb\nc"},
      {"caf\xe9", false, "caf\xc3\xa9"},
      {"\x80", false, "\xe2\x82\xac"},  // the euro sign of the 8-bit set
      {"caf\xc3\xa9", false, "caf\xc3\x83\xc2\xa9"},
      {"caf\xc3\xa9 \xe6\x97\xa5", true, "caf\xc3\xa9 \xe6\x97\xa5"},
      {"x\xffy\xe6\x97", true, "x\xc3\xbfy\xc3\xa6\xe2\x80\x94"},  // bytes that are no UTF-8 as drawn
  };
  for (const auto& c : cases) EXPECT_EQ(editorTextAsUtf8(c.bytes, c.utf8Text), c.out) << c.bytes;
}

TEST(OscSequences, ClipboardSequenceAndItsLimit) {
  EXPECT_EQ(clipboardSequence("hi", false), "\x1b]52;c;aGk=\x07");
  EXPECT_EQ(clipboardSequence("hi", true), "\x1b]52;c;aGk=\x07\x1bPtmux;\x1b\x1b]52;c;aGk=\x07\x1b\\");
  std::string most(kClipboardMax, 'x');
  std::string seq = clipboardSequence(most, false);
  EXPECT_LE(seq.size(), 100'000u);
  EXPECT_EQ(seq.size(), 7 + (kClipboardMax + 2) / 3 * 4 + 1);
  EXPECT_EQ(clipboardSequence(most + "x", false), "");
}

// A buffer name can never end the title or start a sequence of its own.
TEST(OscSequences, TitleIsMadeSafe) {
  const struct {
    const char* name;
    bool utf8Text, utf8Terminal;
    const char* shown;
  } cases[] = {
      {"notes.txt - jo", true, true, "notes.txt - jo"},
      {"a\x07\x1b]52;c;eA==\x07z", true, true, "a  ]52;c;eA== z"},
      {"st\xc2\x9cz", true, true, "st z"},     // a C1 control in UTF-8
      {"z\x9b", true, true, "z\xe2\x80\xba"},  // a byte alone: as the screen draws it
      {"caf\xc3\xa9 \xe6\x97\xa5", true, true, "caf\xc3\xa9 \xe6\x97\xa5"},
      {"caf\xe9", false, true, "caf\xc3\xa9"},
      {"caf\xc3\xa9 \xe6\x97\xa5", true, false, "caf\xe9 ?"},
      {"x\x7f", true, true, "x "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(titleSequence(c.name, c.utf8Text, c.utf8Terminal), std::string("\x1b]0;") + c.shown + "\x07") << c.name;
}

struct Tty {
  Tty() {
    auto ch = std::make_unique<FakeChannel>();
    fake = ch.get();
    term = std::make_unique<PosixTerminal>(std::move(ch), false, true);
  }
  std::string since(size_t write) const {
    std::string s;
    for (size_t i = write; i < fake->writes.size(); ++i) s += fake->writes[i];
    return s;
  }
  FakeChannel* fake;
  std::unique_ptr<PosixTerminal> term;
};

size_t count(const std::string& s, std::string_view what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

TEST(OscSequences, TitleSavedOnceAndPutBackOnEveryWayOut) {
  Tty t;
  t.term->setTitle("before", true);  // not on the screen yet: kept for the open
  ASSERT_TRUE(t.term->open());
  std::string opened = t.since(0);
  EXPECT_LT(opened.find(kTitleSave), opened.find("\x1b]0;before\x07"));
  // Even a crash puts the title back.
  EXPECT_NE(t.fake->emergencyRestore.find(kTitleRestore), std::string::npos);
  size_t w = t.fake->writes.size();
  t.term->setTitle("a", true);
  t.term->setTitle("a", true);  // the same again sends nothing
  t.term->setTitle("b", true);
  t.term->flush();
  std::string set = t.since(w);
  EXPECT_EQ(count(set, kTitleSave), 0u);
  EXPECT_EQ(count(set, "\x1b]0;a\x07"), 1u);
  EXPECT_EQ(count(set, "\x1b]0;b\x07"), 1u);
  // A suspend gives the terminal its title back; the resume takes it again.
  w = t.fake->writes.size();
  t.term->suspend();
  EXPECT_NE(t.since(w).find(kTitleRestore), std::string::npos);
  w = t.fake->writes.size();
  t.term->resume();
  std::string resumed = t.since(w);
  EXPECT_LT(resumed.find(kTitleSave), resumed.find("\x1b]0;b\x07"));
  w = t.fake->writes.size();
  t.term->close();
  EXPECT_EQ(count(t.since(w), kTitleRestore), 1u);
}

TEST(OscSequences, TitleTurnedOffIsPutBackAtOnce) {
  Tty t;
  t.term->open();
  t.term->setTitle("x", true);
  t.term->flush();
  size_t w = t.fake->writes.size();
  t.term->setTitle(std::nullopt, true);
  t.term->flush();
  EXPECT_EQ(t.since(w), std::string(kTitleRestore));
  EXPECT_EQ(t.fake->emergencyRestore.find(kTitleRestore), std::string::npos);
  w = t.fake->writes.size();
  t.term->close();
  EXPECT_EQ(count(t.since(w), kTitleRestore), 0u);
}

TEST(OscSequences, ClipboardQuestionsAndAnswer) {
  Tty t;
  t.term->open();
  EXPECT_NE(t.since(0).find("\x1bP+q4d73\x1b\\\x1b[c"), std::string::npos);
  EXPECT_EQ(t.term->clipboardSupport(), -1);
  t.fake->arrive("\x1bP1+r4d73=5c\x1b\\\x1b[?62;22cz");
  InputEvent ev;
  ASSERT_TRUE(t.term->waitInput(ev, 0));
  EXPECT_EQ(ev.key.v, 'z');
  EXPECT_EQ(t.term->clipboardSupport(), 1);
  size_t w = t.fake->writes.size();
  EXPECT_TRUE(t.term->setClipboard("caf\xe9", false));
  EXPECT_EQ(t.since(w).rfind("\x1b]52;c;Y2Fmw6k=\x07", 0), 0u) << t.since(w);
  EXPECT_FALSE(t.term->setClipboard(std::string(kClipboardMax + 1, 'x'), false));
}

// A terminal that answers nothing is taken as one without a clipboard once
// the wait is over; no key waits for the answer meanwhile.
TEST(OscSequences, NoAnswerTimesOut) {
  Tty t;
  t.term->open();
  t.fake->arrive("k");
  InputEvent ev;
  ASSERT_TRUE(t.term->waitInput(ev, 0));
  EXPECT_EQ(ev.key.v, 'k');
  EXPECT_EQ(t.term->clipboardSupport(), -1);
  t.fake->now += 1000;
  EXPECT_EQ(t.term->clipboardSupport(), 0);
}

}  // namespace
}  // namespace jo::test
