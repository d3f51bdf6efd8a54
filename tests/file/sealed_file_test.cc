// The sealed format on its own: round trips, and every kind of damage
// refused without a byte of text. The cheapest key derivation keeps the
// hundreds of openings quick; the editor's own costs are tested through it.
#include "file/sealed_file.hh"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "file/cipher.hh"

namespace jo::test {
namespace {

constexpr SealCost kCheap{1, 8192};
constexpr size_t kChunkOnDisk = kSealChunkText + kSealChunkExtra;

std::string randomText(size_t n, unsigned seed) {
  std::string s(n, '\0');
  std::mt19937 rng(seed);
  for (auto& c : s) c = static_cast<char>(rng());
  return s;
}

std::string sealed(std::string_view text, std::string_view password = "pass word") {
  std::string out;
  EXPECT_EQ(sealText(password, kCheap, text, out), SealStatus::Ok);
  return out;
}

SealStatus opened(std::string_view file, std::string& text, std::string_view password = "pass word") {
  text = "left over";
  return unsealText(password, file, text);
}

TEST(SealedFile, RoundTripsAndSizes) {
  const std::vector<std::string> texts = {
      "",
      "a",
      std::string("nul\0in\0line\r\n\0", 14),
      std::string(kSealChunkText - 1, 'x'),
      std::string(kSealChunkText, 'y'),
      std::string(kSealChunkText + 1, 'z'),
      randomText(3 * kSealChunkText + 123, 1),
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.size());
    std::string file = sealed(text);
    size_t chunks = text.empty() ? 1 : (text.size() + kSealChunkText - 1) / kSealChunkText;
    EXPECT_EQ(file.size(), kSealHeaderSize + text.size() + chunks * kSealChunkExtra);
    EXPECT_EQ(file.substr(0, 9), std::string("JOTCRYPT\x01"));
    if (text.size() > 8) {
      EXPECT_EQ(file.find(text.substr(0, 8)), std::string::npos);
    }
    std::string back;
    ASSERT_EQ(opened(file, back), SealStatus::Ok);
    EXPECT_TRUE(back == text);
    // Sealing again gives other bytes: a new salt and nonce each time.
    EXPECT_NE(sealed(text), file);
  }
}

TEST(SealedFile, WrongKeysAreRefusedEvenWhereTheLegacyCipherCannotTellThem) {
  struct Case {
    std::string_view key, other;
  };
  const Case cases[] = {{"k1", "k2"}, {"secret", "Secret"}, {"secret", "secret "}, {"x", ""}};
  const std::string text = "the same text under two keys\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " / " + std::string(c.other));
    std::string back;
    EXPECT_EQ(opened(sealed(text, c.key), back, c.other), SealStatus::WrongKeyOrDamaged);
    EXPECT_TRUE(back.empty());
  }
  // Why: after two characters the legacy cipher is in the same state for
  // any two keys whose first byte is odd.
  auto legacy = [&](std::string_view key) {
    CipherState st;
    cipherKey(st, key);
    std::string s = text;
    cipherApply(st, s.data(), s.size());
    return s;
  };
  EXPECT_EQ(legacy("k1"), legacy("k2"));
}

TEST(SealedFile, OneChangedByteAnywhereIsRefused) {
  const std::string small = sealed("a short secret text\n");
  const std::string big = sealed(randomText(2 * kSealChunkText + 500, 2));
  std::vector<std::pair<const std::string*, size_t>> where;
  for (size_t i = 0; i < small.size(); ++i) where.push_back({&small, i});
  // In the big file: the header, both sides of every chunk edge, and a spread between.
  for (size_t i = 0; i < big.size(); i += i < kSealHeaderSize + 40 ? 1 : 4099) where.push_back({&big, i});
  for (size_t edge = kSealHeaderSize; edge < big.size(); edge += kChunkOnDisk)
    for (size_t i : {edge - 1, edge, edge + kChunkOnDisk - kSealChunkExtra, edge + kChunkOnDisk - 1})
      if (i < big.size()) where.push_back({&big, i});
  for (auto [file, at] : where) {
    for (unsigned char flip : {0x01, 0x80}) {
      std::string bad = *file;
      bad[at] = static_cast<char>(bad[at] ^ flip);
      std::string back;
      SealStatus s = opened(bad, back);
      EXPECT_NE(s, SealStatus::Ok) << "byte " << at << " of " << file->size();
      EXPECT_TRUE(back.empty());
    }
  }
}

TEST(SealedFile, CutAddedAndReorderedChunksAreRefused) {
  const std::string text = randomText(3 * kSealChunkText + 700, 3);
  const std::string file = sealed(text);
  auto chunk = [&](size_t i) { return file.substr(kSealHeaderSize + i * kChunkOnDisk, kChunkOnDisk); };
  const std::string header = file.substr(0, kSealHeaderSize);
  const std::string last = file.substr(kSealHeaderSize + 3 * kChunkOnDisk);
  std::vector<std::pair<std::string, std::string>> cases = {
      {"empty file", ""},
      {"inside the header", file.substr(0, 30)},
      {"header only", header},
      {"one byte more", file + "x"},
      {"first and second chunk swapped", header + chunk(1) + chunk(0) + chunk(2) + last},
      {"second and third chunk swapped", header + chunk(0) + chunk(2) + chunk(1) + last},
      {"a chunk twice", header + chunk(0) + chunk(0) + chunk(1) + chunk(2) + last},
      {"a middle chunk left out", header + chunk(0) + chunk(2) + last},
      {"last chunk moved first", header + last + chunk(0) + chunk(1) + chunk(2)},
      {"the last chunk of another file", header + chunk(0) + chunk(1) + chunk(2) + sealed("x").substr(kSealHeaderSize)},
  };
  // Cut at every chunk edge and one byte to each side of it.
  for (size_t edge = kSealHeaderSize; edge <= file.size(); edge += kChunkOnDisk)
    for (size_t cut : {edge - 1, edge, edge + 1})
      if (cut < file.size()) cases.push_back({"cut at " + std::to_string(cut), file.substr(0, cut)});
  cases.push_back({"last byte cut", file.substr(0, file.size() - 1)});
  for (const auto& [what, bad] : cases) {
    std::string back;
    EXPECT_EQ(opened(bad, back), SealStatus::WrongKeyOrDamaged) << what;
    EXPECT_TRUE(back.empty()) << what;
  }
}

TEST(SealedFile, HeadersThatClaimTheFormat) {
  const std::string file = sealed("text");
  auto with = [&](size_t at, std::string bytes) {
    std::string s = file;
    s.replace(at, bytes.size(), bytes);
    return s;
  };
  auto le32 = [](uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  };
  struct Case {
    std::string what, bytes;
    SealStatus want;
  };
  const Case cases[] = {
      {"a later version", with(8, "\x02"), SealStatus::BadVersion},
      {"no passes", with(9, le32(0)), SealStatus::BadHeader},
      {"more passes than ever written", with(9, le32(5)), SealStatus::BadHeader},
      {"less memory than the least", with(13, le32(7)), SealStatus::BadHeader},
      {"more memory than ever written", with(13, le32(1024 * 1024 + 1)), SealStatus::BadHeader},
      // The salt is random: flip a byte rather than set one it may already hold.
      {"another salt", with(20, std::string(1, static_cast<char>(file[20] ^ 0x55))),
       SealStatus::WrongKeyOrDamaged},
  };
  for (const Case& c : cases) {
    std::string back;
    EXPECT_EQ(opened(c.bytes, back), c.want) << c.what;
    EXPECT_TRUE(back.empty()) << c.what;
  }
  // A magic with one or two bytes damaged still claims the format; plain
  // text and the legacy cipher's bytes do not.
  EXPECT_TRUE(claimsSealedFormat("JOTCRYPT"));
  EXPECT_TRUE(claimsSealedFormat("JOTCRYPX"));
  EXPECT_TRUE(claimsSealedFormat("xOTCRYPx\x01"));
  EXPECT_FALSE(claimsSealedFormat("JOTxxxPT"));
  EXPECT_FALSE(claimsSealedFormat("JOTCRYP"));
  EXPECT_FALSE(claimsSealedFormat("plain text of a file"));
}

}  // namespace
}  // namespace jo::test
