// The terminal input decoder, fed bytes as a terminal sends them.
#include "platform/posix/byte_decoder.hh"

#include <gtest/gtest.h>

#include <algorithm>

#include "input/key_names.hh"

namespace jo {
namespace {

std::string describe(const InputEvent& ev) {
  PrefixKeys p;
  switch (ev.kind) {
    case InputEvent::Kind::Key:
      return key_string(p, ev.key);
    case InputEvent::Kind::Refused:
      if (ev.codepoint == InputEvent::kMalformedText) return "<refused>";
      return "<refused " + std::to_string(ev.codepoint) + ">";
    case InputEvent::Kind::Paste:
      if (ev.codepoint) return "<paste refused " + std::to_string(ev.codepoint) + ">";
      return "<paste " + ev.text + ">";
    case InputEvent::Kind::Mouse: {
      static const char* kActions[] = {"press", "release", "move", "wup", "wdown"};
      std::string s = std::string("<") + kActions[static_cast<int>(ev.action)] + " " + std::to_string(ev.button) +
                      " " + std::to_string(ev.x) + "," + std::to_string(ev.y);
      if (ev.modifiers) s += " " + key_name(KeyCode(static_cast<uint16_t>(ev.modifiers | 'm')));
      return s + ">";
    }
    default: return "<other>";
  }
}

// Feeds each piece in turn (the next one arriving 1 ms later), then lets the
// hold time pass, and lists every event.
std::string decodeAll(ByteDecoder& d, std::initializer_list<std::string_view> pieces) {
  std::string out;
  int64_t t = 1000;
  InputEvent ev;
  auto drain = [&] {
    while (d.next(ev, t)) out += (out.empty() ? "" : " ") + describe(ev);
  };
  for (std::string_view piece : pieces) {
    d.feed(piece, t);
    drain();
    t += 1;
  }
  t += ByteDecoder::kHoldMs;
  drain();
  return out;
}

std::string decodeAll(std::initializer_list<std::string_view> pieces) {
  ByteDecoder d(true);
  return decodeAll(d, pieces);
}

TEST(ByteDecoder, BytesBecomeEvents) {
  const struct {
    std::initializer_list<std::string_view> bytes;
    const char* events;
  } cases[] = {
      // Plain bytes.
      {{"ab"}, "a b"},
      {{"\r\t\x7f"}, "return tab backspace"},
      {{std::string_view("\0", 1)}, "C-space"},
      {{"\x08\x01\x1f"}, "C-h C-a C-_"},
      // Fixed sequences pass as raw keys for the translation table.
      {{"\x1b[A"}, "esc [ A"},
      {{"\x1b[1;5A"}, "esc [ 1 ; 5 A"},
      {{"\x1b[15;2~"}, "esc [ 1 5 ; 2 ~"},
      {{"\x1bOP"}, "esc O P"},
      {{"\x1b[Z"}, "esc [ Z"},
      // ESC alone after the wait, ESC then a key (Alt), ESC ESC.
      {{"\x1b"}, "esc"},
      {{"\x1bx"}, "esc x"},
      {{"\x1b\x1b[B"}, "esc esc [ B"},
      // A sequence split between reads is put together again.
      {{"\x1b", "[<0;5;7M"}, "<press 1 4,6>"},
      {{"\x1b[<0;5", ";7M"}, "<press 1 4,6>"},
      // SGR mouse: press, drag, release of each button, wheel, modifiers.
      {{"\x1b[<0;10;3M\x1b[<32;11;3M\x1b[<0;11;3m"}, "<press 1 9,2> <move 1 10,2> <release 1 10,2>"},
      {{"\x1b[<2;1;1M\x1b[<2;1;1m"}, "<press 2 0,0> <release 2 0,0>"},
      {{"\x1b[<1;1;1M"}, "<press 4 0,0>"},
      {{"\x1b[<35;4;4M"}, "<move 0 3,3>"},
      {{"\x1b[<64;2;2M\x1b[<65;2;2M"}, "<wup 0 1,1> <wdown 0 1,1>"},
      {{"\x1b[<20;1;1M"}, "<press 1 0,0 C-S-m>"},
      {{"\x1b[<8;1;1M"}, "<press 1 0,0 A-m>"},
      // Bracketed paste: verbatim, every kind of line break once.
      {{"\x1b[200~a\rb\r\nc\nd\te\x1b[201~"}, "<paste a\nb\nc\nd\te>"},
      {{"x\x1b[200~", "one\r", "\ntwo\x1b[2", "01~y"}, "x <paste one\ntwo> y"},
      {{"\x1b[200~\x1b[A\x1b[201~"}, "<paste \x1b[A>"},
      // CSI-u and modifyOtherKeys.
      {{"\x1b[105;5u"}, "C-i"},
      {{"\x1b[9;5u"}, "C-tab"},
      {{"\x1b[13;2u"}, "S-return"},
      {{"\x1b[97;3u"}, "A-a"},
      {{"\x1b[97;2u"}, "A"},
      {{"\x1b[49;5u"}, "C-1"},
      {{"\x1b[32;5u"}, "C-space"},
      {{"\x1b[27;5;105~"}, "C-i"},
      {{"\x1b[97;5:3u"}, ""},
      // UTF-8 through the output map; what it cannot hold is refused.
      {{"\xc3\xa9"}, "\\xE9"},
      {{"\xe2\x82\xac"}, "\\x80"},
      {{"\xc5\x93"}, "\\x9C"},
      {{"\xe2\x98\x83"}, "<refused 9731>"},
      {{"\xc3\xa9\xe6\x97\xa5x"}, "\\xE9 <refused 26085> x"},
      {{"\xf0\x9f\x98\x80"}, "<refused 128512>"},
      {{"\x1b[26085u"}, "<refused 26085>"},
      {{"\x1b[233u"}, "\\xE9"},
      // A paste with one such character is refused whole.
      {{"\x1b[200~a\xc3\xa9\xe6\x97\xa5"
        "b\x1b[201~"},
       "<paste refused 26085>"},
      {{"\x1b[200~a\xff"
        "b\x1b[201~x"},
       "<paste refused 4294967295> x"},
      {{"\x1b[200~\xc3\xa9\xe2\x82\xac\x1b[201~"}, "<paste \xe9\x80>"},
      {{"\xc3", "\xa9"}, "\\xE9"},
      {{"\xff"}, "<refused>"},
      {{"\xc3"}, "<refused>"},
      // Terminal replies never become keys.
      {{"\x1b[?2026;2$y"}, ""},
      {{"\x1b[?64;1;2c" "a"}, "a"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (std::string_view b : c.bytes) shown += std::string(b) + "|";
    EXPECT_EQ(decodeAll(c.bytes), c.events) << shown;
  }
}

TEST(ByteDecoder, HoldsAnIncompleteSequenceOnlyForTheWait) {
  ByteDecoder d;
  InputEvent ev;
  d.feed("\x1b", 100);
  EXPECT_FALSE(d.next(ev, 100));
  EXPECT_EQ(d.msUntilRelease(100), ByteDecoder::kHoldMs);
  EXPECT_FALSE(d.next(ev, 100 + ByteDecoder::kHoldMs - 1));
  ASSERT_TRUE(d.next(ev, 100 + ByteDecoder::kHoldMs));
  EXPECT_EQ(ev.key, key::kEsc);
  EXPECT_EQ(d.msUntilRelease(200), -1);
}

TEST(ByteDecoder, SynchronizedOutputReport) {
  const struct {
    const char* reply;
    int report;
  } cases[] = {{"", -1}, {"\x1b[?2026;1$y", 1}, {"\x1b[?2026;2$y", 2}, {"\x1b[?2026;0$y", 0}, {"\x1b[?1049;1$y", -1}};
  for (const auto& c : cases) {
    ByteDecoder d;
    decodeAll(d, {c.reply});
    EXPECT_EQ(d.syncOutputReport(), c.report) << c.reply;
  }
}

// The answers to the clipboard questions never become keys, in one read or
// split; what only looks like their start (A-] or A-P typed) stays keys.
TEST(ByteDecoder, ClipboardAnswers) {
  const struct {
    std::initializer_list<std::string_view> pieces;
    const char* keys;
    int report;
  } cases[] = {
      {{"\x1bP1+r4d73=5c455d35323b\x1b\\\x1b[?62;22c"}, "", 1},
      {{"\x1bP0+r4d73\x1b\\\x1b[?62;22cx"}, "x", 0},
      {{"\x1b[?64;1;52c"}, "", 1},
      {{"\x1b]52;c;aGk=\x07", "\x1b[?1;2c"}, "", 1},
      {{"\x1b]52;c;aGk=\x1b\\q"}, "q", 1},
      {{"\x1bP1+r4d", "73=5c\x1b", "\\", "\x1b[?6", "2c"}, "", 1},
      {{"a\x1b]x"}, "a esc ] x", -1},
      {{"\x1b]", "x"}, "esc ] x", -1},
      {{"\x1b]"}, "esc ]", -1},
      {{"\x1bPa"}, "esc P a", -1},
      {{"\x1bP2+r"}, "esc P 2 + r", -1},
      // Cut short and never finished: the bytes come out as they stand.
      {{"\x1b]52;c"}, "esc ] 5 2 ; c", -1},
  };
  for (const auto& c : cases) {
    ByteDecoder d(true);
    std::string got = decodeAll(d, c.pieces);
    EXPECT_EQ(got, c.keys) << *c.pieces.begin();
    EXPECT_EQ(d.clipboardReport(), c.report) << *c.pieces.begin();
  }
}

// On a slow line an answer can come in pieces further apart than keys of one
// sequence: while the questions are out it waits for the rest, and no more.
TEST(ByteDecoder, SplitAnswerWaitsWhileTheQuestionsAreOut) {
  const struct {
    std::string_view first, second;
    int gapMs;
    const char* keys;
  } cases[] = {
      {"\x1bP1+r4d", "73=5c\x1b\\\x1b[?62c", 300, ""},
      {"\x1bP1+r4d73=5c\x1b\\\x1b[?6", "2c", 300, ""},
      {"\x1b]52;c;", "aGk=\x07\x1b[?1c", 300, ""},
      {"\x1b[", "A", 300, "esc [ A"},                     // arrived whole: a key, not held
      {"\x1bP1+r", "4d73", 1500, "esc P 1 + r 4 d 7 3"},  // past the wait: keys after all
  };
  for (const auto& c : cases) {
    ByteDecoder d(true);
    d.expectAnswersUntil(2000);
    InputEvent ev;
    std::string keys;
    auto drain = [&](int64_t t) {
      while (d.next(ev, t)) keys += (keys.empty() ? "" : " ") + describe(ev);
    };
    d.feed(c.first, 1000);
    drain(1000 + c.gapMs);
    if (c.gapMs < 1000) {
      EXPECT_GT(d.msUntilRelease(1000 + c.gapMs), 0) << c.first;
    }
    d.feed(c.second, 1000 + c.gapMs);
    drain(1000 + c.gapMs + ByteDecoder::kHoldMs);
    drain(5000);
    EXPECT_EQ(keys, c.keys) << c.first;
  }
}

// A typed multi-byte character and a paste also carry the bytes as sent,
// for a buffer that holds UTF-8.
TEST(ByteDecoder, TypedAndPastedTextKeepTheirBytes) {
  const struct {
    const char* bytes;
    const char* utf8;
  } cases[] = {
      {"\xc3\xa9", "\xc3\xa9"},
      {"\xe6\x97\xa5", "\xe6\x97\xa5"},
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
      {"a", ""},
      {"\x1b[233u", "\xc3\xa9"},
      {"\x1b[26085u", "\xe6\x97\xa5"},
      {"\x1b[200~caf\xc3\xa9\r\n\xe6\x97\xa5\tend\x1b[201~", "caf\xc3\xa9\n\xe6\x97\xa5\tend"},
  };
  for (const auto& c : cases) {
    ByteDecoder d(true);
    d.feed(c.bytes, 0);
    InputEvent ev;
    ASSERT_TRUE(d.next(ev, 100)) << c.bytes;
    EXPECT_EQ(ev.utf8, c.utf8) << c.bytes;
  }
}

TEST(ByteDecoder, LargePasteLosesNothing) {
  std::string text;
  for (int i = 0; text.size() < 10 * 1024; ++i) text += "line " + std::to_string(i) + " \xc3\xa9\r\n";
  std::string bytes = "\x1b[200~" + text + "\x1b[201~z";
  ByteDecoder d;
  InputEvent ev;
  std::string pasted;
  int events = 0;
  // Arrives in reads of 97 bytes, so markers, CR LF pairs and UTF-8 split.
  for (size_t i = 0; i < bytes.size(); i += 97) {
    d.feed(std::string_view(bytes).substr(i, 97), 0);
    while (d.next(ev, 0)) {
      ++events;
      if (ev.kind == InputEvent::Kind::Paste) pasted = ev.text;
      else EXPECT_EQ(ev.key.v, 'z');
    }
  }
  EXPECT_EQ(events, 2);
  size_t lines = 0;
  for (char c : pasted) lines += c == '\n';
  EXPECT_EQ(lines, static_cast<size_t>(std::count(text.begin(), text.end(), '\n')));
  EXPECT_EQ(pasted.size(), text.size() - lines * 2);  // CR LF -> LF, two-byte é -> one byte
  EXPECT_EQ(pasted.substr(0, 9), "line 0 \xe9\n");
}

}  // namespace
}  // namespace jo
