// The sealed file format on top of the crypto library.
#include "file/sealed_file.hh"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace jo {
namespace {

// Seals text under a password and opens it again, as a header followed by authenticated chunks.
// deriveSealKey turns password, salt and costs into the key for both directions. SealWriter takes
// start, then push, then finish; SealReader takes begin, then next until it gives no text. Cipher
// state runs from chunk to chunk, so they have to be opened in the order they were sealed. The
// first chunk also authenticates the header, and the last carries a final tag that shows the file
// is complete. sealText and unsealText run the whole path in memory.
constexpr std::string_view kMagic = "JOTCRYPT";
constexpr size_t kKeyBytes = crypto_secretstream_xchacha20poly1305_KEYBYTES;
using StreamState = crypto_secretstream_xchacha20poly1305_state;
static_assert(kSealChunkExtra == crypto_secretstream_xchacha20poly1305_ABYTES);
static_assert(sizeof(SealHeader::stream) == crypto_secretstream_xchacha20poly1305_HEADERBYTES);
static_assert(sizeof(SealHeader::salt) == crypto_pwhash_SALTBYTES);
// Magic, version, operations, memory, salt and stream header make 57 bytes. The offsets 8, 9, 13,
// 17 and 33 in parseSealHeader follow from these sizes, so headerBytes and the parser must change
// together.
static_assert(kSealHeaderSize == 8 + 1 + 4 + 4 + 16 + 24);

// Files never claim more than the highest level writes, so a crafted
// header cannot make the reader work for minutes or ask for all memory.
constexpr uint32_t kMaxOps = crypto_pwhash_OPSLIMIT_SENSITIVE;
constexpr uint64_t kMaxMem = crypto_pwhash_MEMLIMIT_SENSITIVE;

// Low byte first whatever the machine's own order: 0x1234 in two bytes is written as 34 12.
void putLe(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}
uint64_t getLe(const unsigned char* p, int bytes) {
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

std::string headerBytes(const SealKey& key, const unsigned char* stream) {
  std::string h(kMagic);
  h += static_cast<char>(kSealVersion);
  putLe(h, key.opsLimit, 4);
  // Stored in KiB to fit four bytes: 64 MiB is written as 65536, and the parser multiplies it
  // back.
  putLe(h, key.memLimit / 1024, 4);
  h.append(reinterpret_cast<const char*>(key.salt.data()), key.salt.size());
  h.append(reinterpret_cast<const char*>(stream), crypto_secretstream_xchacha20poly1305_HEADERBYTES);
  return h;
}

}  // namespace

// Levels other than 2 and 3 get the interactive cost. The header records the cost itself, so
// reading does not need the level.
SealCost sealCostForLevel(int level) {
  switch (level) {
    case 2:
      return {crypto_pwhash_OPSLIMIT_MODERATE, crypto_pwhash_MEMLIMIT_MODERATE};
    case 3:
      return {crypto_pwhash_OPSLIMIT_SENSITIVE, crypto_pwhash_MEMLIMIT_SENSITIVE};
    default:
      return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
  }
}

bool claimsSealedFormat(std::string_view first) {
  if (first.size() < kMagic.size()) return false;
  int same = 0;
  for (size_t i = 0; i < kMagic.size(); ++i) same += first[i] == kMagic[i];
  // Two wrong bytes are tolerated, so a file with a slightly damaged magic is still recognised;
  // "JOTCRYPX" matches in seven places. parseSealHeader then demands all eight and reports the
  // damage.
  return same >= 6;
}

SealStatus parseSealHeader(std::string_view bytes, SealHeader& h) {
  if (bytes.size() < kSealHeaderSize || bytes.substr(0, kMagic.size()) != kMagic) return SealStatus::WrongKeyOrDamaged;
  auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  h.version = p[8];
  // Checked before the remaining fields, whose layout is known for this version alone. On failure
  // h may be partly filled.
  if (h.version != kSealVersion) return SealStatus::BadVersion;
  h.cost.opsLimit = static_cast<uint32_t>(getLe(p + 9, 4));
  h.cost.memLimit = getLe(p + 13, 4) * 1024;
  std::memcpy(h.salt.data(), p + 17, h.salt.size());
  std::memcpy(h.stream.data(), p + 33, h.stream.size());
  // These bounds must hold before deriveSealKey runs, since it spends whatever time and memory the
  // costs ask for.
  if (h.cost.opsLimit < crypto_pwhash_OPSLIMIT_MIN || h.cost.opsLimit > kMaxOps ||
      h.cost.memLimit < crypto_pwhash_MEMLIMIT_MIN || h.cost.memLimit > kMaxMem)
    return SealStatus::BadHeader;
  return SealStatus::Ok;
}

SealStatus deriveSealKey(std::string_view password, const std::array<uint8_t, 16>& salt, SealCost cost, SealKey& key) {
  // Reuses a key already derived for this salt and cost, saving the slow hash. The password is not
  // compared, so a caller with a different one must clear the key first, as newSealKey does.
  if (!key.key.empty() && key.salt == salt && key.opsLimit == cost.opsLimit && key.memLimit == cost.memLimit)
    return SealStatus::Ok;
  key.key.clear();
  // Derived into a local and moved over on success, so a failure leaves key.key empty rather than
  // half made.
  SecretBytes k;
  if (!k.allocate(kKeyBytes)) return SealStatus::OutOfMemory;
  // The costs are checked before this, so a failure is the memory.
  if (crypto_pwhash(k.data(), kKeyBytes, password.data(), password.size(), salt.data(), cost.opsLimit,
                    static_cast<size_t>(cost.memLimit), crypto_pwhash_ALG_ARGON2ID13) != 0)
    return SealStatus::OutOfMemory;
  key.key = std::move(k);
  key.salt = salt;
  key.opsLimit = cost.opsLimit;
  key.memLimit = cost.memLimit;
  return SealStatus::Ok;
}

SealStatus newSealKey(std::string_view password, SealCost cost, SealKey& key) {
  // A repeated call returns 1, which passes this test; the random salt below needs the library
  // initialised.
  if (sodium_init() < 0) return SealStatus::OutOfMemory;
  std::array<uint8_t, 16> salt;
  randombytes_buf(salt.data(), salt.size());
  key.key.clear();
  return deriveSealKey(password, salt, cost, key);
}

bool SealWriter::start(const SealKey& key, std::string& out) {
  reset();
  if (key.key.size() != kKeyBytes || !state_.allocate(sizeof(StreamState))) return false;
  unsigned char stream[crypto_secretstream_xchacha20poly1305_HEADERBYTES];
  crypto_secretstream_xchacha20poly1305_init_push(reinterpret_cast<StreamState*>(state_.data()), stream,
                                                  key.key.data());
  std::string h = headerBytes(key, stream);
  // The stream header comes out of init_push, so the file header cannot be built any earlier.
  out += h;
  // The first chunk carries the header as additional data.
  pending_ = h;
  // Room for the header and a full chunk keeps later appends from reallocating, which would leave
  // unwiped copies of the text in freed memory.
  pending_.reserve(h.size() + kSealChunkText);
  headerLength_ = h.size();
  return true;
}

// Encrypts what is pending behind the header, if there is one, and appends it to out. Empty text
// still makes a chunk of kSealChunkExtra bytes, so an empty document gets its final tag too.
void SealWriter::seal(bool last, std::string& out) {
  size_t textLen = pending_.size() - headerLength_;
  size_t at = out.size();
  out.resize(at + textLen + kSealChunkExtra);
  unsigned long long written = 0;
  auto* text = reinterpret_cast<const unsigned char*>(pending_.data()) + headerLength_;
  crypto_secretstream_xchacha20poly1305_push(
      reinterpret_cast<StreamState*>(state_.data()), reinterpret_cast<unsigned char*>(out.data()) + at, &written, text,
      textLen, headerLength_ ? reinterpret_cast<const unsigned char*>(pending_.data()) : nullptr, headerLength_,
      last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL : 0);
  out.resize(at + static_cast<size_t>(written));
  // Wiped before clear, which resets the length but need not erase the bytes.
  wipeBytes(pending_.data(), pending_.size());
  pending_.clear();
  // Later chunks go without additional data, matching the reader's first_ flag.
  headerLength_ = 0;
}

// With C as kSealChunkText, 2C + 5 bytes pushed at once seal two chunks and leave 5 pending;
// exactly C bytes stay pending until finish.
void SealWriter::push(const char* p, size_t n, std::string& out) {
  while (n > 0) {
    // A full chunk is sealed only when more text follows, so that the
    // last chunk can carry the final tag.
    if (pending_.size() - headerLength_ == kSealChunkText) seal(false, out);
    size_t room = kSealChunkText - (pending_.size() - headerLength_);
    size_t k = n < room ? n : room;
    pending_.append(p, k);
    p += k;
    n -= k;
  }
}

// Needs a successful start before it. Dropping the state ends the stream, so another one has to
// begin with start.
void SealWriter::finish(std::string& out) {
  seal(true, out);
  state_.clear();
}

void SealWriter::reset() {
  wipeBytes(pending_.data(), pending_.size());
  pending_.clear();
  headerLength_ = 0;
  state_.clear();
}

SealStatus SealReader::fail(SealStatus s) {
  reset();
  return s;
}

// Keeps the chunk and text buffers for the next file; a zero textLen_ means none of the old text
// is handed out.
void SealReader::reset() {
  state_.clear();
  source_ = nullptr;
  textLen_ = 0;
  final_ = false;
  first_ = true;
}

// Works from the size alone and proves nothing about the contents. For 174 bytes the body is 117;
// if that fits one chunk, taking off 17 leaves 100 bytes of text.
uint64_t SealReader::textSize(uint64_t fileSize) {
  constexpr uint64_t kChunk = kSealChunkText + kSealChunkExtra;
  if (fileSize <= kSealHeaderSize) return 0;
  uint64_t body = fileSize - kSealHeaderSize;
  uint64_t chunks = (body + kChunk - 1) / kChunk;
  // A body too short for its chunk overhead gives 0 instead of wrapping below zero.
  return body > chunks * kSealChunkExtra ? body - chunks * kSealChunkExtra : 0;
}

// The source must fill the request unless the file ends, and return a negative count on error: a
// short header, or a short chunk without the final tag, is taken as damage. key is reused if it
// already fits the header and replaced otherwise.
SealStatus SealReader::begin(std::string_view password, SealKey& key, SealSource source) {
  reset();
  source_ = std::move(source);
  ptrdiff_t got = source_(header_, sizeof header_);
  if (got < 0) return fail(SealStatus::ReadError);
  SealHeader h;
  std::string_view hv(reinterpret_cast<const char*>(header_), static_cast<size_t>(got));
  if (SealStatus s = parseSealHeader(hv, h); s != SealStatus::Ok) return fail(s);
  if (SealStatus s = deriveSealKey(password, h.salt, h.cost, key); s != SealStatus::Ok) return fail(s);
  if (!state_.allocate(sizeof(StreamState))) return fail(SealStatus::OutOfMemory);
  if (!chunk_) chunk_.reset(new (std::nothrow) unsigned char[kSealChunkText + kSealChunkExtra]);
  if (!text_) text_.reset(new (std::nothrow) char[kSealChunkText]);
  if (!chunk_ || !text_) return fail(SealStatus::OutOfMemory);
  if (crypto_secretstream_xchacha20poly1305_init_pull(reinterpret_cast<StreamState*>(state_.data()), h.stream.data(),
                                                      key.key.data()) != 0)
    return fail(SealStatus::WrongKeyOrDamaged);
  // A wrong key shows here, before any text is given out.
  return pull();
}

SealStatus SealReader::pull() {
  constexpr size_t kChunk = kSealChunkText + kSealChunkExtra;
  ptrdiff_t got = source_(chunk_.get(), kChunk);
  if (got < 0) return fail(SealStatus::ReadError);
  // Nothing more before the final tag: the file was cut short.
  if (got < static_cast<ptrdiff_t>(kSealChunkExtra)) return fail(SealStatus::WrongKeyOrDamaged);
  unsigned long long n = 0;
  unsigned char tag = 0;
  if (crypto_secretstream_xchacha20poly1305_pull(
          reinterpret_cast<StreamState*>(state_.data()), reinterpret_cast<unsigned char*>(text_.get()), &n, &tag,
          chunk_.get(), static_cast<size_t>(got), first_ ? header_ : nullptr, first_ ? sizeof header_ : 0) != 0)
    return fail(SealStatus::WrongKeyOrDamaged);
  first_ = false;
  textLen_ = static_cast<size_t>(n);
  final_ = tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL;
  // The file must end right after the final chunk, so a single further byte is enough to reject
  // it.
  if (final_) {
    unsigned char extra;
    got = source_(&extra, 1);
    if (got < 0) return fail(SealStatus::ReadError);
    if (got != 0) return fail(SealStatus::WrongKeyOrDamaged);
  } else if (tag != 0 || got < static_cast<ptrdiff_t>(kChunk)) {
    // The writer seals a chunk early only when it is full and with tag 0, so anything else did not
    // come from it.
    return fail(SealStatus::WrongKeyOrDamaged);
  }
  return SealStatus::Ok;
}

// Hands out the chunk read ahead and pulls the following one, so out needs room for kSealChunkText
// bytes. With three chunks, begin pulls the first, and the third call gives the last and resets.
SealStatus SealReader::next(char* out, size_t& n) {
  n = 0;
  if (!active()) return SealStatus::Ok;
  std::memcpy(out, text_.get(), textLen_);
  n = textLen_;
  textLen_ = 0;
  if (final_) {
    reset();
    return SealStatus::Ok;
  }
  SealStatus s = pull();
  // The chunk just copied is withheld when the one behind it fails.
  if (s != SealStatus::Ok) n = 0;
  return s;
}

SealStatus sealText(std::string_view password, SealCost cost, std::string_view text, std::string& out) {
  SealKey key;
  if (SealStatus s = newSealKey(password, cost, key); s != SealStatus::Ok) return s;
  SealWriter w;
  out.clear();
  if (!w.start(key, out)) return SealStatus::OutOfMemory;
  w.push(text.data(), text.size(), out);
  w.finish(out);
  return SealStatus::Ok;
}

SealStatus unsealText(std::string_view password, std::string_view file, std::string& text) {
  SealKey key;
  size_t at = 0;
  text.clear();
  SealReader r;
  // Copies from the string as if from a file; at its end k is 0, which the reader takes as end of
  // file.
  SealStatus s = r.begin(password, key, [&](unsigned char* p, size_t n) {
    size_t k = std::min(n, file.size() - at);
    std::memcpy(p, file.data() + at, k);
    at += k;
    return static_cast<ptrdiff_t>(k);
  });
  std::string piece(kSealChunkText, '\0');
  // n starts at 1 merely to enter the loop, which ends when next gives nothing.
  for (size_t n = 1; s == SealStatus::Ok && n > 0;) {
    s = r.next(piece.data(), n);
    text.append(piece, 0, n);
  }
  // Chunks appended before a later failure are dropped, so the caller gets the whole text or none.
  if (s != SealStatus::Ok) text.clear();
  return s;
}

}  // namespace jo
