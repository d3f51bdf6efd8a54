// Encrypted files as a user meets them: a key set and the buffer saved,
// the bytes on disk checked, the file opened again with its key; wrong
// keys, damaged files, auto-saves, the legacy cipher and out of memory.
#include <sys/resource.h>
#include <sys/wait.h>

#include <fstream>
#include <random>

#include "display/display_state.hh"
#include "file/auto_save.hh"
#include "file/cipher.hh"
#include "file/file_fixture.hh"
#include "file/file_state.hh"
#include "file/sealed_file.hh"
#include "macro/macro_exec.hh"

namespace jo::test {
namespace {

std::string legacyBytes(std::string_view key, std::string text) {
  CipherState c;
  cipherKey(c, key);
  cipherApply(c, text.data(), text.size());
  return text;
}

bool isSealed(const std::string& bytes) { return bytes.rfind("JOTCRYPT", 0) == 0; }

// The text a file holds, whichever format it is in; "?" when it does not open.
std::string textOf(const std::string& bytes, std::string_view key) {
  if (!isSealed(bytes)) return legacyBytes(key, bytes);
  std::string text;
  return unsealText(key, bytes, text) == SealStatus::Ok ? text : "?";
}

// The least the format allows: a file written with it makes the saving
// editor derive a new key at its own cost.
constexpr SealCost kCheapCost{1, 8192};

std::string sixtyMegabytes() {
  std::string s;
  s.reserve(61 << 20);
  char line[80];
  for (int i = 1; s.size() < (60u << 20); ++i)
    s.append(line, static_cast<size_t>(
                       std::snprintf(line, sizeof line, "%07d the quick brown fox jumps over the lazy dog\n", i)));
  return s;
}

std::string typed(std::string_view s) { return "\"" + std::string(s) + "\""; }

class CryptTest : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    if constexpr (!kHasCry) GTEST_SKIP() << "the reduced build has no file encryption";
  }
  // Opens the file in a fresh editor, as "jo -kKEY file" does (no key: "jo file").
  std::unique_ptr<EditorDriver> open(const std::string& p, std::string_view key, std::string_view setup = "") {
    auto e = std::make_unique<EditorDriver>();
    e->term().changeDir(dir);
    if (key.empty())
      EXPECT_TRUE(e->start({p}));
    else
      EXPECT_TRUE(e->start({"-k" + std::string(key), p}));
    if (!setup.empty()) {
      EXPECT_EQ(runMacroText(e->ed(), setup, "test"), 1);
    }
    return e;
  }
  void setKey(EditorDriver& e, std::string_view key) {
    e.press("esc x " + typed("set-encryption-key") + " return " + (key.empty() ? "" : typed(key) + " ") + "return");
  }
};

TEST_F(CryptTest, RoundTripsInBothFormats) {
  std::string big;
  std::mt19937 rng(5);
  for (int i = 0; i < 4000; ++i) big += "line " + std::to_string(rng()) + " of a text of several chunks\n";
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"empty", ""},
      {"nul bytes and no final line end", std::string("a\0b\nc\0\0d", 8)},
      {"crlf ends", "one\r\ntwo\r\n"},
      {"several chunks", big},
      {"60 MB", sixtyMegabytes()},
  };
  for (int format : {CRYPT_FORMAT_SEALED, CRYPT_FORMAT_LEGACY}) {
    for (const auto& [what, text] : texts) {
      SCOPED_TRACE(what + (format == CRYPT_FORMAT_SEALED ? " sealed" : " legacy"));
      put(path("f"), text);
      EditorDriver e;
      e.term().changeDir(dir);
      ASSERT_TRUE(e.start({path("f")}));
      ASSERT_EQ(runMacroText(e.ed(), "set-variable $crypt-format " + std::to_string(format), "test"), 1);
      setKey(e, "pass word");
      e.press("C-x C-s");
      std::string onDisk = get(path("f"));
      EXPECT_EQ(isSealed(onDisk), format == CRYPT_FORMAT_SEALED);
      if (format == CRYPT_FORMAT_LEGACY) {
        EXPECT_EQ(onDisk.size(), text.size());
      }
      EXPECT_TRUE(textOf(onDisk, "pass word") == text);
      // Opened again with the key and written out in clear: the same bytes.
      auto back = open(path("f"), "pass word");
      setKey(*back, "");
      back->press("C-x C-s");
      EXPECT_TRUE(get(path("f")) == text) << back->message();
    }
  }
}

TEST_F(CryptTest, LegacyFilesFromOtherProgramsReadAndWriteByteExact) {
  // As another program enciphers "first line\r\n\0second\n" with "pass word".
  const std::string file = "\x99\x9e\x9e\xa5\x9e\xfc\xb6\xc6\xb1\xc9\x0d\x3f\xdd\x39\x53\x5c\x68\x60\x60\x9f";
  ASSERT_EQ(legacyBytes("pass word", std::string("first line\r\n\0second\n", 20)), file);
  put(path("old"), file);
  auto e = open(path("old"), "pass word");
  EXPECT_EQ(e->text(), std::string("first line\r\n\0second\n", 20));
  e->press("C-u 0 C-x C-s");  // saved although unchanged
  EXPECT_EQ(get(path("old")), file);
}

TEST_F(CryptTest, FormatIsKeptPerFileAndChosenAgainWithANewKey) {
  const std::string text = "abc\n";
  struct Case {
    std::string what;
    std::string start;  // on disk before
    int setting;        // $crypt-format
    bool newKey;        // set-encryption-key again before saving
    bool wantSealed;
  };
  std::string sealedFile;
  ASSERT_EQ(sealText("k", sealCostForLevel(1), text, sealedFile), SealStatus::Ok);
  const Case cases[] = {
      {"legacy file stays legacy", legacyBytes("k", text), CRYPT_FORMAT_SEALED, false, false},
      {"sealed file stays sealed", sealedFile, CRYPT_FORMAT_LEGACY, false, true},
      {"a new key takes the setting: sealed", legacyBytes("k", text), CRYPT_FORMAT_SEALED, true, true},
      {"a new key takes the setting: legacy", sealedFile, CRYPT_FORMAT_LEGACY, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put(path("f"), c.start);
    auto e = open(path("f"), "k", "set-variable $crypt-format " + std::to_string(c.setting));
    ASSERT_EQ(e->text(), text);
    if (c.newKey) setKey(*e, "k");
    e->press("\"x\" C-x C-s");
    std::string onDisk = get(path("f"));
    EXPECT_EQ(isSealed(onDisk), c.wantSealed);
    EXPECT_EQ(textOf(onDisk, "k"), "x" + text);
  }
}

// A sealed file found without a key used to be shown as its sealed bytes,
// and saving them after an edit destroyed it.
TEST_F(CryptTest, ASealedFileOpenedWithoutAKeyAsksForIt) {
  std::string file;
  ASSERT_EQ(sealText("k", kCheapCost, "hidden\n", file), SealStatus::Ok);
  put(path("f"), file);
  {
    EditorDriver e;
    e.term().changeDir(dir);
    ASSERT_TRUE(e.start());
    e.press("C-x C-f " + typed(path("f")) + " return " + typed("k") + " return");
    EXPECT_EQ(e.text(), "hidden\n");
    EXPECT_TRUE(e.ed().curBuffer()->hasMode(Mode::Crypt));
    e.press("\"x\" C-x C-s");
    EXPECT_EQ(textOf(get(path("f")), "k"), "xhidden\n");
  }
  const std::string before = get(path("f"));
  {
    // Refused: nothing shown, nothing to save over the file.
    EditorDriver e;
    e.term().changeDir(dir);
    ASSERT_TRUE(e.start());
    e.press("C-x C-f " + typed(path("f")) + " return C-g");
    EXPECT_EQ(e.ed().curBuffer()->lineCount, 0);
    EXPECT_EQ(get(path("f")), before);
  }
  // Text that only starts like the format is just text.
  put(path("t"), "JOTCRYPT is a word\n");
  EXPECT_EQ(open(path("t"), "")->text(), "JOTCRYPT is a word\n");
}

TEST_F(CryptTest, SavingNeverLowersTheCostOfAFile) {
  auto costOf = [](const std::string& file) {
    SealHeader h;
    EXPECT_EQ(parseSealHeader(file, h), SealStatus::Ok);
    return h.cost;
  };
  const SealCost stronger{3, sealCostForLevel(1).memLimit};
  struct Case {
    std::string what;
    SealCost file, want;
  };
  const Case cases[] = {
      {"a cheaper file gets the setting's cost", kCheapCost, sealCostForLevel(1)},
      {"a costlier file keeps its own", stronger, stronger},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string file;
    ASSERT_EQ(sealText("k", c.file, "abc\n", file), SealStatus::Ok);
    put(path("f"), file);
    auto e = open(path("f"), "k");
    e->press("\"x\" C-x C-s");
    std::string saved = get(path("f"));
    EXPECT_EQ(costOf(saved), c.want);
    EXPECT_EQ(textOf(saved, "k"), "xabc\n");
  }
}

TEST_F(CryptTest, WrongKeyOrDamagedFileShowsNothing) {
  const std::string text = "secret text\nmore\n";
  for (std::string key : {"k1", "k2"}) {
    put(path(key), text);
    auto e = open(path(key), "");
    setKey(*e, key);
    e->press("C-x C-s");
  }
  // Keys with the same first byte give different files, and neither opens the other.
  const std::string k1 = get(path("k1"));
  EXPECT_NE(k1.substr(kSealHeaderSize), get(path("k2")).substr(kSealHeaderSize));
  std::string flipped = k1;
  flipped[kSealHeaderSize + 3] ^= 0x20;
  std::string versioned = k1;
  versioned[8] = 9;
  std::string costly = k1;
  costly[12] = 0x7f;  // passes beyond anything written
  struct Case {
    std::string what, bytes, key, message;
  };
  const std::string wrong = "wrong key or damaged file";
  const Case cases[] = {
      {"other key", k1, "k2", wrong},
      {"one byte changed", flipped, "k1", wrong},
      {"cut short", k1.substr(0, k1.size() - 5), "k1", wrong},
      {"magic damaged", "JOTCRYPX" + k1.substr(8), "k1", wrong},
      {"unknown version", versioned, "k1", "[" + path("f") + ": encryption format version 9 is not known]"},
      {"costs out of range", costly, "k1", "[" + path("f") + ": damaged encryption header]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put(path("f"), c.bytes);
    auto e = open(path("f"), c.key);
    EXPECT_EQ(e->text(), "");
    EXPECT_EQ(e->ed().curBuffer()->lineCount, 0);
    EXPECT_FALSE(e->ed().curBuffer()->hasMode(Mode::Edit));
    const auto& log = e->ed().display.messageLog;
    EXPECT_NE(std::find(log.begin(), log.end(), c.message), log.end()) << e->message();
    EXPECT_EQ(get(path("f")), c.bytes);
  }
  // Damage past the first chunk is found only when the read gets there (a
  // file cut at a chunk edge only at its end): the lines read are dropped.
  std::string big;
  for (int i = 0; big.size() < 3 * kSealChunkText; ++i) big += "line " + std::to_string(i) + "\n";
  std::string bigFile;
  ASSERT_EQ(sealText("k1", kCheapCost, big, bigFile), SealStatus::Ok);
  const size_t chunk = kSealChunkText + kSealChunkExtra;
  std::string late = bigFile;
  late[kSealHeaderSize + 2 * chunk + 10] ^= 1;
  std::string swapped = bigFile.substr(0, kSealHeaderSize + chunk) +
                        bigFile.substr(kSealHeaderSize + 2 * chunk, chunk) +
                        bigFile.substr(kSealHeaderSize + chunk, chunk) + bigFile.substr(kSealHeaderSize + 3 * chunk);
  const std::pair<std::string, std::string> later[] = {
      {"third chunk changed", late},
      {"cut at the third chunk's edge", bigFile.substr(0, kSealHeaderSize + 2 * chunk)},
      {"second and third chunk swapped", swapped},
  };
  std::string keep;
  ASSERT_EQ(sealText("k1", kCheapCost, "keep\n", keep), SealStatus::Ok);
  for (const auto& [what, bytes] : later) {
    SCOPED_TRACE(what);
    put(path("big"), bytes);
    auto e = open(path("big"), "k1");
    EXPECT_EQ(e->ed().curBuffer()->lineCount, 0);
    EXPECT_EQ(e->message(), wrong);
    // Inserted into another buffer with the same key: that buffer stays as it was.
    put(path("keep"), keep);
    auto k = open(path("keep"), "k1");
    k->press("esc x " + typed("insert-file") + " return " + typed(path("big")) + " return");
    EXPECT_EQ(k->text(), "keep\n");
    // The refusal stays on the message line ("[inserted 0 lines]" hid it).
    EXPECT_EQ(k->message(), wrong);
  }
  put(path("big"), bigFile);
  EXPECT_EQ(open(path("big"), "k1")->text(), big);

  // Another try asks for the key again, and the right one opens the file.
  put(path("f"), k1);
  auto e = open(path("f"), "k2");
  e->press("C-u 4 esc x " + typed("read-file") + " return " + typed(path("f")) + " return " + typed("k1") + " return");
  EXPECT_EQ(e->text(), text);
}

TEST_F(CryptTest, PartsOfASealedFileAreInsertedByTheirTextOffsets) {
  std::string text;
  for (int i = 0; text.size() < kSealChunkText + 100; ++i) text += "row " + std::to_string(i) + "\n";
  std::string file;
  ASSERT_EQ(sealText("k", kCheapCost, text, file), SealStatus::Ok);
  put(path("part"), file);
  // Whole lines from the offset until the length is used up; a negative
  // offset counts from the end of the text.
  auto part = [&](long offset, size_t length) {
    size_t at = offset < 0 ? text.size() - length : static_cast<size_t>(offset), end = at;
    while (end - at < length) end = text.find('\n', end) + 1;
    return text.substr(at, end - at);
  };
  const std::pair<long, size_t> cases[] = {{4, 6}, {-6, 6}, {static_cast<long>(kSealChunkText) - 2, 3}};
  for (auto [offset, length] : cases) {
    SCOPED_TRACE(offset);
    auto e = open(path("new"), "k");
    e->press("C-u \"-1\" esc x " + typed("insert-file") + " return " + typed(path("part")) + " return " +
             typed(std::to_string(offset)) + " return " + typed(std::to_string(length)) + " return");
    EXPECT_EQ(e->text(), part(offset, length)) << e->message();
  }
}

TEST_F(CryptTest, AutoSaveIsSealedWithTheKeyAndPrivate) {
  put(path("doc"), "body\n");
  ::chmod(path("doc").c_str(), 0644);
  {
    auto e = open(path("doc"), "");
    setKey(*e, "pw");
    e->press("C-x C-s");
    ASSERT_TRUE(isSealed(get(path("doc"))));
    e->ed().settings.file.autoTime = 3;
    e->ed().curBuffer()->modes.set(Mode::Autosv);
    e->press("\"new \"");
    // The user waits: the timer writes "doc#" once its time has come.
    InputEvent later;
    later.kind = InputEvent::Kind::Key;
    later.key = KeyCode(0x06);  // C-f
    e->term().pushEventAt(e->term().nowMs() + 3100, later);
    e->press("");
    ASSERT_TRUE(exists(path("doc#")));
    std::string autoSaved = get(path("doc#"));
    EXPECT_TRUE(isSealed(autoSaved));
    EXPECT_EQ(autoSaved.find("new"), std::string::npos);
    EXPECT_EQ(textOf(autoSaved, "pw"), "new body\n");
    EXPECT_EQ(modeOf(path("doc#")) & 077, 0u);
    // Recovered in another editor: the auto-save file asks for its key too.
    struct timespec old[2] = {{1000000, 0}, {1000000, 0}};
    ::utimensat(AT_FDCWD, path("doc").c_str(), old, 0);
    EditorDriver other;
    other.term().changeDir(dir);
    ASSERT_TRUE(other.start());
    other.press("C-x C-f " + typed(path("doc")) + " return y " + typed("pw") + " return");
    EXPECT_EQ(other.text(), "new body\n");
    EXPECT_TRUE(other.ed().curBuffer()->hasMode(Mode::Edit));
    // The backup kept the file as it was on disk: sealed too. (The file's
    // time was set back above, so the save asks first.)
    e->press("C-x C-s y");
    ASSERT_TRUE(exists(path("doc~")));
    EXPECT_TRUE(isSealed(get(path("doc~"))));
  }
}

// Setting a key used to leave the buffer unchanged, so the next save said
// "[No changes made]" and the file stayed in clear.
TEST_F(CryptTest, SettingAKeyMakesTheNextSaveEncryptTheFile) {
  put(path("f"), "in clear\n");
  auto e = open(path("f"), "");
  setKey(*e, "pw");
  e->press("C-x C-s");
  EXPECT_EQ(e->message(), "[Wrote 2 lines]");
  EXPECT_TRUE(isSealed(get(path("f"))));
  // Taking the key away writes it in clear again.
  setKey(*e, "");
  e->press("C-x C-s");
  EXPECT_EQ(get(path("f")), "in clear\n");
}

TEST_F(CryptTest, NoCoreDumpsOnceAKeyIsSet) {
  put(path("f"), "x\n");
  EditorDriver e;
  e.term().changeDir(dir);
  ASSERT_TRUE(e.start({path("f")}));
  EXPECT_FALSE(e.term().secretsKept());
  setKey(e, "pw");
  EXPECT_TRUE(e.term().secretsKept());
  EXPECT_TRUE(open(path("f"), "pw")->term().secretsKept());
}

TEST_F(CryptTest, AppendingToASealedFileIsRefused) {
  std::string sealedFile;
  ASSERT_EQ(sealText("k", sealCostForLevel(1), "old\n", sealedFile), SealStatus::Ok);
  put(path("log"), sealedFile);
  auto e = open(path("new"), "k");
  e->press("\"more\" esc x " + typed("append-buffer") + " return " + typed(path("log")) + " return");
  EXPECT_EQ(e->message(), "[Cannot append to encrypted file " + path("log") + "]");
  EXPECT_EQ(get(path("log")), sealedFile);
}

#if !defined(__SANITIZE_ADDRESS__)
TEST_F(CryptTest, KeyDerivationOutOfMemoryFailsTheSaveWithoutFallingBack) {
  std::string before;
  ASSERT_EQ(sealText("pw", kCheapCost, "before\n", before), SealStatus::Ok);
  put(path("f"), before);
  auto e = open(path("f"), "pw");
  ASSERT_EQ(e->text(), "before\n");
  e->press("\"x\"");
  pid_t pid = ::fork();
  if (pid == 0) {
    // Room for the editor as it is, not for the derivation's 64 MiB.
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    statm >> pages;
    rlim_t limit = static_cast<rlim_t>(pages) * ::sysconf(_SC_PAGESIZE) + 16 * 1024 * 1024;
    struct rlimit rl {
      limit, limit
    };
    ::setrlimit(RLIMIT_AS, &rl);
    e->press("C-x C-s");
    ::_exit(e->message() == "[Not enough memory to derive the file key]" ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(get(path("f")), before);
}
#endif

}  // namespace
}  // namespace jo::test
