// The file cipher: one operation both ways, a stream across blocks, and
// encrypted files read back with their key.
#include <random>

#include "core/commands.hh"
#include "file/cipher.hh"
#include "file/file_fixture.hh"
#include "file/file_state.hh"
#include "text/line_edit.hh"

namespace jo::test {
namespace {

std::string applied(std::string_view key, std::string text, std::initializer_list<size_t> pieces = {}) {
  CipherState c;
  cipherKey(c, key);
  size_t at = 0;
  for (size_t n : pieces) {
    cipherApply(c, text.data() + at, n);
    at += n;
  }
  cipherApply(c, text.data() + at, text.size() - at);
  return text;
}

TEST(Cipher, SameOperationBothWaysAndAcrossBlocks) {
  std::string plain(5000, '\0');
  std::mt19937 rng(7);
  for (auto& ch : plain) ch = static_cast<char>(rng());
  std::string enc = applied("secret", plain);
  EXPECT_NE(enc, plain);
  EXPECT_EQ(applied("secret", enc), plain);
  EXPECT_EQ(applied("secret", plain, {2048, 2048}), enc);
  EXPECT_EQ(applied("secret", plain, {1, 3000}), enc);
  // Another key differs from the first byte on.
  std::string other = applied("another key", plain);
  EXPECT_NE(other[0], enc[0]);
}

TEST_F(FileTest, EncryptedFileReadsBackWithItsKey) {
  // The legacy cipher, as $crypt-format 1 chooses it (ku has no such variable).
  ed().settings.file.cryptFormat = CRYPT_FORMAT_LEGACY;
  Buffer* bp = findBuffer(ed(), "c", BFND_CREATE | BFND_CRYPT);
  bp->modes.clear(Mode::Nact);
  std::string text;
  for (int i = 0; i < 300; ++i) text += "line " + std::to_string(i) + " of the secret text\n";
  bp->lineCount += addLinesBefore(bp->head, text);
  std::string_view key = "pass word";
  ASSERT_EQ(setBufferKey(ed(), *bp, &key), 1);
  ASSERT_EQ(save(*bp, path("enc")), 1);
  std::string onDisk = get(path("enc"));
  EXPECT_EQ(onDisk.size(), text.size());
  EXPECT_EQ(onDisk.find("secret"), std::string::npos);
  Buffer* back = findBuffer(ed(), "back", BFND_CREATE | BFND_CRYPT);
  ASSERT_EQ(setBufferKey(ed(), *back, &key), 1);
  back->fileName = path("enc");
  readFileIntoBuffer(ed(), *back, path("enc"));
  EXPECT_EQ(lines(*back), lines(*bp));
  // The auto-save file is enciphered too.
  std::string autoName = path("enc#");
  bp->fileName = path("enc");
  bp->modes.set(Mode::Edit);
  ASSERT_EQ(writeBufferFile(ed(), &autoName, WF_AUTOSAVE, *bp) , 1);
  EXPECT_EQ(get(path("enc#")), onDisk);
  // An empty key makes the buffer plain again.
  std::string_view none;
  ASSERT_EQ(setBufferKey(ed(), *bp, &none), 1);
  EXPECT_FALSE(bp->hasMode(Mode::Crypt));
  ASSERT_EQ(save(*bp, path("plain")), 1);
  EXPECT_EQ(get(path("plain")), text);
}

TEST_F(FileTest, KeyPromptIsSecretAndAbortFailsTheRead) {
  put(path("k"), "abc\n");
  Buffer* bp = findBuffer(ed(), "k", BFND_CREATE | BFND_CRYPT);
  bp->fileName = path("k");
  // No keys queued: the prompt is aborted and nothing is read.
  EXPECT_LT(readFileIntoBuffer(ed(), *bp, path("k")), 1);
  EXPECT_EQ(bp->lineCount, 0);
  d.keys("\"typed\" return");
  EXPECT_EQ(cmd::setEncryptionKey(ed(), 0, 1), 1);
  EXPECT_EQ(d.ed().curBuffer()->cryptKey.view(), "typed");
  EXPECT_EQ(d.message().find("typed"), std::string::npos);
}

}  // namespace
}  // namespace jo::test
