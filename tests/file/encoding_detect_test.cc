// Which files are read as UTF-8: the locale and the bytes, checked through
// the reader in pieces of any size, and the encoding a macro then sees.
#include "file/encoding_detect.hh"

#include "core/build_options.hh"
#include "core/text_encoding.hh"
#include "core/text_encoding_names.hh"
#include "file/file_fixture.hh"
#include "macro/variables.hh"

namespace jo::test {
namespace {

TEST(Utf8Detector, ValidUtf8WithAMultiByteCharacterWhereverThePiecesAreCut) {
  const struct {
    std::string bytes;
    bool utf8;
  } cases[] = {
      {"", false},
      {"plain ASCII only\n", false},
      {"caf\xc3\xa9 na\xc3\xafve \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e end\n", true},
      {"emoji \xf0\x9f\x98\x80\n", true},
      {"\xf4\x8f\xbf\xbf", true},                         // U+10FFFF, the last code point
      {"mostly \xc3\xa9 with a stray \xe9 byte", false},  // Latin-1 among UTF-8
      {"\xc0\xaf", false},                                // overlong "/"
      {"\xe0\x80\xaf", false},                            // overlong, three bytes
      {"\xed\xa0\x80", false},                            // a surrogate
      {"\xf4\x90\x80\x80", false},                        // above U+10FFFF
      {"\xf5\x80\x80\x80", false},
      {"ends cut short \xe6\x97", false},
      {"ends cut short \xf0\x9f\x98", false},
      {"\x80 a lone continuation", false},
      {"\xc3(", false},
  };
  for (const auto& c : cases) {
    const auto* p = reinterpret_cast<const unsigned char*>(c.bytes.data());
    for (bool blocks : {true, false})
      for (size_t piece = 1; piece <= c.bytes.size() + 1; ++piece) {
        Utf8Detector d(blocks);
        d.reset();
        for (size_t at = 0; at < c.bytes.size(); at += piece) d.feed(p + at, std::min(piece, c.bytes.size() - at));
        EXPECT_EQ(d.finish(), c.utf8) << c.bytes << " in pieces of " << piece << (blocks ? " (blocks)" : "");
      }
  }
}

// Texts of valid and broken sequences at every place in the blocks: both ways
// of checking agree with the one-sequence-at-a-time rule.
TEST(Utf8Detector, AgreesWithTheSequenceRulesOnMixedText) {
  const std::string pieces[] = {"a",    "bc ",      "\xc3\xa9",        "\xe6\x97\xa5",     "\xf0\x9f\x98\x80",
                                "\xff", "\xc0\xaf", "\xed\xa0\x80",    "\xf4\x90\x80\x80", "\xe6\x97",
                                "\x80", "\xc3",     "0123456789abcdef"};
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  for (int round = 0; round < 4000; ++round) {
    std::string text;
    int count = 1 + static_cast<int>(next() % 40);
    // Mostly valid texts, so the checks see long runs before a fault.
    bool valid = next() % 2;
    for (int k = 0; k < count; ++k) text += pieces[next() % (valid ? 5 : std::size(pieces))];
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    bool want = utf8HasMultiByteAndIsValid(p, static_cast<int64_t>(text.size()));
    size_t piece = 1 + next() % 300;
    for (bool blocks : {true, false}) {
      Utf8Detector d(blocks);
      d.reset();
      for (size_t at = 0; at < text.size(); at += piece) d.feed(p + at, std::min(piece, text.size() - at));
      ASSERT_EQ(d.finish(), want) << text << " in pieces of " << piece << (blocks ? " (blocks)" : "");
    }
  }
}

TEST(LocaleUsesUtf8, FirstSetVariableOfThreeDecides) {
  const struct {
    const char *all, *ctype, *lang;
    bool utf8;
  } cases[] = {
      {nullptr, nullptr, nullptr, false},
      {nullptr, nullptr, "C", false},
      {nullptr, nullptr, "POSIX", false},
      {nullptr, nullptr, "en_US.UTF-8", true},
      {nullptr, nullptr, "C.utf8", true},
      {nullptr, nullptr, "de_DE.ISO-8859-1", false},
      {nullptr, "de_DE.ISO-8859-1", "en_US.UTF-8", false},
      {nullptr, "en_US.UTF-8", "C", true},
      {"C", "en_US.UTF-8", "en_US.UTF-8", false},
      {"", "en_US.UTF-8", "C", true},  // an empty variable counts as unset
  };
  for (const auto& c : cases) {
    VirtualTerminal t;
    if (c.all) t.env()["LC_ALL"] = c.all;
    if (c.ctype) t.env()["LC_CTYPE"] = c.ctype;
    if (c.lang) t.env()["LANG"] = c.lang;
    EXPECT_EQ(localeUsesUtf8(t), c.utf8) << (c.all ? c.all : "-") << " " << (c.ctype ? c.ctype : "-") << " "
                                         << (c.lang ? c.lang : "-");
  }
}

class EncodingOnReadTest : public FileTest {
 protected:
  std::string encodingAfterOpening(const std::string& leaf) {
    d.press("C-x C-f \"" + path(leaf) + "\" return");
    return current();
  }
  // Read off the buffer: the reduced build reads files the same way but has
  // no variable to show it.
  std::string current() { return textEncodingName(ed().curBuffer()->encoding); }
};

TEST_F(EncodingOnReadTest, UtfEightOnlyInAUtfEightLocaleAndForAWholeValidFile) {
  const std::string cafe = "caf\xc3\xa9\n\xe6\x97\xa5\xe6\x9c\xac\n";
  const struct {
    const char* lang;
    std::string bytes;
    const char* encoding;
  } cases[] = {
      {"en_US.UTF-8", cafe, "utf-8"},
      {"en_US.UTF-8", "only ascii\n", "utf-8"},
      {"en_US.UTF-8", "", "utf-8"},
      {"en_US.UTF-8", "caf\xc3\xa9 and caf\xe9\n", "8bit"},
      {"en_US.UTF-8", "cut at the end \xe6\x97", "8bit"},
      {"C", cafe, "8bit"},
      {"de_DE.ISO-8859-1", cafe, "8bit"},
  };
  int i = 0;
  for (const auto& c : cases) {
    d.term().env()["LANG"] = c.lang;
    std::string leaf = "f" + std::to_string(i++);
    put(path(leaf), c.bytes);
    EXPECT_EQ(encodingAfterOpening(leaf), c.encoding) << c.lang << " " << c.bytes;
  }
}

// A line longer than the reader's cut is split mid-character; the file is
// still one valid stream, and its bytes come back whole.
TEST_F(EncodingOnReadTest, ALongLineOfWideCharactersIsDetectedAndSavedBack) {
  d.term().env()["LANG"] = "C.UTF-8";
  std::string line;
  while (line.size() < 70000) line += "\xe6\x97\xa5";
  put(path("long"), line + "\n");
  EXPECT_EQ(encodingAfterOpening("long"), "utf-8");
  d.press("C-x C-w \"" + path("copy") + "\" return");
  EXPECT_EQ(get(path("copy")), line + "\n");
}

// Inserting a file keeps the buffer's encoding either way; switching it
// changes no byte of what is saved.
TEST_F(EncodingOnReadTest, InsertFileKeepsTheEncodingAndSwitchingChangesNoByte) {
  if (kReducedBuild) GTEST_SKIP() << "the reduced build has no $text-encoding";
  d.term().env()["LANG"] = "en_US.UTF-8";
  put(path("latin1a"), "caf\xe9\n");
  put(path("wide"), "\xe6\x97\xa5\n");
  put(path("latin1"), "caf\xe9\n");
  EXPECT_EQ(encodingAfterOpening("latin1a"), "8bit");
  d.press("C-x C-i \"" + path("wide") + "\" return");
  EXPECT_EQ(current(), "8bit");
  EXPECT_EQ(encodingAfterOpening("wide"), "utf-8");
  d.press("C-x C-i \"" + path("latin1") + "\" return");
  EXPECT_EQ(current(), "utf-8");
  EXPECT_EQ(d.text(), "caf\xe9\n\xe6\x97\xa5\n");
  d.press("esc x \"set-variable\" return \"$text-encoding\" return \"8bit\" return C-x C-s");
  EXPECT_EQ(get(path("wide")), "caf\xe9\n\xe6\x97\xa5\n");
}

}  // namespace
}  // namespace jo::test

namespace jo::test {
namespace {

// The names a write takes, and a dot that the new reading would leave inside
// a character.
TEST(TextEncodingVariable, NamesAndTheDotInsideACharacter) {
  if (kReducedBuild) GTEST_SKIP() << "the reduced build has no $text-encoding";
  EditorDriver d;
  ASSERT_TRUE(d.start());
  Editor& ed = d.ed();
  d.setText("x\xe6\x97{|}\xa5y");
  EXPECT_EQ(evaluateToken(ed, "$text-encoding"), "8bit");
  setVariableIn(ed, "$text-encoding", "8bit", nullptr);
  EXPECT_EQ(d.markedText(), "x\xe6\x97{|}\xa5y") << "8-bit keeps the dot where it is";
  setVariableIn(ed, "$text-encoding", "utf-8", nullptr);
  EXPECT_EQ(d.markedText(), "x{|}\xe6\x97\xa5y");
  const struct {
    const char* write;
    int result;
    const char* reads;
  } cases[] = {
      {"utf-8", 1, "utf-8"}, {"8bit", 1, "8bit"},   {"UTF8", 1, "utf-8"},
      {"8-bit", 1, "8bit"},  {"latin1", 0, "8bit"}, {"", 0, "8bit"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(setVariableIn(ed, "$text-encoding", c.write, nullptr), c.result) << c.write;
    EXPECT_EQ(evaluateToken(ed, "$text-encoding"), c.reads) << c.write;
  }
}

}  // namespace
}  // namespace jo::test
