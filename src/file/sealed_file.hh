// The sealed file format: a password-based key (Argon2id) and the text in
// authenticated chunks (XChaCha20-Poly1305 secret stream), so a wrong key,
// a changed, cut or reordered file is refused instead of read as garbage.
//
// Layout (integers little-endian):
//   0   8  magic "JOTCRYPT"
//   8   1  version, 1
//   9   4  Argon2id passes (opslimit)
//   13  4  Argon2id memory in KiB (memlimit / 1024)
//   17  16 salt
//   33  24 secret-stream header (its random nonce)
//   57  ... chunks: up to 64 KiB of text + 17 bytes each; the last one, and
//          only it, carries the final tag (an empty text has one empty
//          chunk). The first chunk authenticates the 57 header bytes too.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/file_settings.hh"

#include "core/secret_bytes.hh"

namespace jo {

inline constexpr size_t kSealHeaderSize = 57;
inline constexpr size_t kSealChunkText = 64 * 1024;
inline constexpr size_t kSealChunkExtra = 17;
inline constexpr uint8_t kSealVersion = 1;

struct SealCost {
  uint32_t opsLimit = 0;
  uint64_t memLimit = 0;  // bytes, a multiple of 1024
  bool operator==(const SealCost&) const = default;
};
// $crypt-cost levels: 1 interactive (default), 2 moderate, 3 sensitive.
SealCost sealCostForLevel(int level);

enum class SealStatus : uint8_t {
  Ok,
  WrongKeyOrDamaged,  // authentication failed, cut short, or data after the end
  BadVersion,         // a version this build cannot read
  BadHeader,          // costs outside what is ever written
  OutOfMemory,        // the key derivation could not get its memory
  ReadError,          // the source failed; errno tells why
};

struct SealHeader {
  uint8_t version = 0;
  SealCost cost;
  std::array<uint8_t, 16> salt{};
  std::array<uint8_t, 24> stream{};
};

// True when the first bytes are the magic or close to it: a damaged magic
// still claims the format, so the file is refused rather than read as the
// legacy cipher.
bool claimsSealedFormat(std::string_view first);
SealStatus parseSealHeader(std::string_view bytes, SealHeader& h);

// Derives key for the salt and cost, reusing it when it already matches.
SealStatus deriveSealKey(std::string_view password, const std::array<uint8_t, 16>& salt, SealCost cost, SealKey& key);
// A new random salt and the key for it.
SealStatus newSealKey(std::string_view password, SealCost cost, SealKey& key);

// Writing: header first, then the text in any pieces; finish() ends it.
class SealWriter {
 public:
  ~SealWriter() { reset(); }
  // Appends the header to out. False when no locked memory could be had.
  bool start(const SealKey& key, std::string& out);
  void push(const char* p, size_t n, std::string& out);
  void finish(std::string& out);
  void reset();
  bool active() const { return !state_.empty(); }

 private:
  void seal(bool last, std::string& out);
  SecretBytes state_;
  std::string pending_;  // the header (first chunk only), then the text of the chunk
  size_t headerLength_ = 0;
};

// Reading: source(buf, n) fills up to n bytes (fewer only at the end), -1
// on error.
using SealSource = std::function<ptrdiff_t(unsigned char*, size_t)>;

// Opens the text chunk by chunk. A chunk is given out only once it has
// been authenticated; a file cut short is known at its end, so a reader
// that keeps what it was given must drop it all when next() fails.
class SealReader {
 public:
  // Reads and checks the header, derives the key (reusing key when it
  // matches) and authenticates the first chunk.
  SealStatus begin(std::string_view password, SealKey& key, SealSource source);
  // The next authenticated text (up to kSealChunkText bytes) into out;
  // n = 0 at the end of the file.
  SealStatus next(char* out, size_t& n);
  void reset();
  bool active() const { return !state_.empty(); }
  // The text length of a whole sealed file of fileSize bytes.
  static uint64_t textSize(uint64_t fileSize);

 private:
  SealStatus pull();
  SealStatus fail(SealStatus s);
  SecretBytes state_;
  SealSource source_;
  std::unique_ptr<unsigned char[]> chunk_;
  std::unique_ptr<char[]> text_;  // the chunk opened but not given out yet
  size_t textLen_ = 0;
  bool final_ = false;
  unsigned char header_[kSealHeaderSize] = {};
  bool first_ = true;
};

// Whole-string forms, for tools and tests.
SealStatus sealText(std::string_view password, SealCost cost, std::string_view text, std::string& out);
SealStatus unsealText(std::string_view password, std::string_view file, std::string& text);

}  // namespace jo
