#include "file/encoding_detect.hh"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>

#include "core/text_encoding.hh"
#include "platform/system.hh"

#if defined(__x86_64__) || defined(__i386__)
#define JO_UTF8_BLOCKS 1
#include <immintrin.h>
#else
#define JO_UTF8_BLOCKS 0
#endif

namespace jo {

bool localeUsesUtf8(System& sys) {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    std::optional<std::string> v = sys.getEnv(name);
    if (!v || v->empty()) continue;
    std::string s;
    for (char c : *v) s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s.find("utf-8") != std::string::npos || s.find("utf8") != std::string::npos;
  }
  return false;
}

namespace {

inline bool continuation(unsigned char c) { return (c & 0xc0) == 0x80; }

// The length of the valid sequence at p (room bytes there), 0 when none:
// the common two- and three-byte forms without a call.
inline int sequenceAt(const unsigned char* p, size_t room) {
  unsigned char c = p[0];
  if (room >= 2 && c >= 0xc2 && c <= 0xdf) return continuation(p[1]) ? 2 : 0;
  if (room >= 3 && c >= 0xe1 && c <= 0xef && c != 0xed) return continuation(p[1]) && continuation(p[2]) ? 3 : 0;
  return utf8SequenceLength(p, room < 4 ? static_cast<int>(room) : 4);
}

#if JO_UTF8_BLOCKS
// Each byte is looked up by its high nibble, the low nibble of the byte
// before it, and the high nibble of the byte after; a bit set in all three
// names one way the pair can be wrong. What a pair cannot tell (a third or
// fourth byte missing or extra) is checked from the lead bytes two and
// three places back.
constexpr uint8_t kTooShort = 1 << 0;   // a lead byte not followed by enough continuations
constexpr uint8_t kTooLong = 1 << 1;    // a continuation after ASCII
constexpr uint8_t kOverlong3 = 1 << 2;  // E0 80-9F
constexpr uint8_t kTooLarge = 1 << 3;   // F4 90-BF and F5-FF
constexpr uint8_t kSurrogate = 1 << 4;  // ED A0-BF
constexpr uint8_t kOverlong2 = 1 << 5;  // C0 and C1
constexpr uint8_t kTooLarge1000 = 1 << 6;
constexpr uint8_t kOverlong4 = 1 << 6;  // F0 80-8F
constexpr uint8_t kTwoConts = 1 << 7;   // a continuation after a continuation: no pair error of its own
constexpr uint8_t kCarry = kTooShort | kTooLong | kTwoConts;

__attribute__((target("ssse3"))) inline __m128i lookup(__m128i table, __m128i nibbles) {
  return _mm_shuffle_epi8(table, nibbles);
}

__attribute__((target("ssse3"))) void checkBlocks(const unsigned char* p, size_t count, Utf8Detector::Blocks& b) {
  const __m128i low4 = _mm_set1_epi8(0x0f);
  const __m128i byte1High = _mm_setr_epi8(kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong,
                                          kTooLong, kTwoConts, kTwoConts, kTwoConts, kTwoConts, kTooShort | kOverlong2,
                                          kTooShort, kTooShort | kOverlong3 | kSurrogate,
                                          static_cast<char>(kTooShort | kTooLarge | kTooLarge1000 | kOverlong4));
  const __m128i byte1Low = _mm_setr_epi8(
      static_cast<char>(kCarry | kOverlong3 | kOverlong2 | kOverlong4), static_cast<char>(kCarry | kOverlong2),
      static_cast<char>(kCarry), static_cast<char>(kCarry), static_cast<char>(kCarry | kTooLarge),
      static_cast<char>(kCarry | kTooLarge | kTooLarge1000), static_cast<char>(kCarry | kTooLarge | kTooLarge1000),
      static_cast<char>(kCarry | kTooLarge | kTooLarge1000), static_cast<char>(kCarry | kTooLarge | kTooLarge1000),
      static_cast<char>(kCarry | kTooLarge | kTooLarge1000), static_cast<char>(kCarry | kTooLarge | kTooLarge1000),
      static_cast<char>(kCarry | kTooLarge | kTooLarge1000), static_cast<char>(kCarry | kTooLarge | kTooLarge1000),
      static_cast<char>(kCarry | kTooLarge | kTooLarge1000 | kSurrogate),
      static_cast<char>(kCarry | kTooLarge | kTooLarge1000), static_cast<char>(kCarry | kTooLarge | kTooLarge1000));
  const __m128i byte2High =
      _mm_setr_epi8(kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
                    static_cast<char>(kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge1000 | kOverlong4),
                    static_cast<char>(kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge),
                    static_cast<char>(kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge),
                    static_cast<char>(kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge), kTooShort, kTooShort,
                    kTooShort, kTooShort);
  // Bytes above these in the last three places begin a sequence the block does not end.
  const __m128i lastLimits = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, static_cast<char>(0xef),
                                           static_cast<char>(0xdf), static_cast<char>(0xbf));
  const __m128i third = _mm_set1_epi8(static_cast<char>(0xe0 - 0x80));
  const __m128i fourth = _mm_set1_epi8(static_cast<char>(0xf0 - 0x80));
  const __m128i top = _mm_set1_epi8(static_cast<char>(0x80));
  __m128i prev = _mm_load_si128(reinterpret_cast<const __m128i*>(b.prev));
  __m128i error = _mm_load_si128(reinterpret_cast<const __m128i*>(b.error));
  __m128i incomplete = _mm_load_si128(reinterpret_cast<const __m128i*>(b.incomplete));
  __m128i high = _mm_load_si128(reinterpret_cast<const __m128i*>(b.high));
  for (size_t k = 0; k < count; ++k) {
    if ((k & 3) == 0 && k + 4 <= count) {
      // Plain ASCII is passed over four blocks at a time.
      const auto* q = reinterpret_cast<const __m128i*>(p + 16 * k);
      __m128i last = _mm_loadu_si128(q + 3);
      __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(q), _mm_loadu_si128(q + 1)),
                                 _mm_or_si128(_mm_loadu_si128(q + 2), last));
      if (_mm_movemask_epi8(any) == 0) {
        error = _mm_or_si128(error, incomplete);
        incomplete = _mm_setzero_si128();
        prev = last;
        k += 3;
        continue;
      }
    }
    __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    if (_mm_movemask_epi8(in) == 0) {
      error = _mm_or_si128(error, incomplete);
      incomplete = _mm_setzero_si128();
      prev = in;
      continue;
    }
    high = _mm_or_si128(high, in);
    __m128i prev1 = _mm_alignr_epi8(in, prev, 15);
    __m128i cases = _mm_and_si128(_mm_and_si128(lookup(byte1High, _mm_and_si128(_mm_srli_epi16(prev1, 4), low4)),
                                                lookup(byte1Low, _mm_and_si128(prev1, low4))),
                                  lookup(byte2High, _mm_and_si128(_mm_srli_epi16(in, 4), low4)));
    __m128i prev2 = _mm_alignr_epi8(in, prev, 14);
    __m128i prev3 = _mm_alignr_epi8(in, prev, 13);
    __m128i must23 = _mm_or_si128(_mm_subs_epu8(prev2, third), _mm_subs_epu8(prev3, fourth));
    error = _mm_or_si128(error, _mm_xor_si128(_mm_and_si128(must23, top), cases));
    incomplete = _mm_subs_epu8(in, lastLimits);
    prev = in;
  }
  _mm_store_si128(reinterpret_cast<__m128i*>(b.prev), prev);
  _mm_store_si128(reinterpret_cast<__m128i*>(b.error), error);
  _mm_store_si128(reinterpret_cast<__m128i*>(b.incomplete), incomplete);
  _mm_store_si128(reinterpret_cast<__m128i*>(b.high), high);
}

bool anySet(const unsigned char* v) {
  unsigned char any = 0;
  for (int i = 0; i < 16; ++i) any |= v[i];
  return any != 0;
}

bool blocksAvailable() {
  // Asked once; the processor's features may not be read yet this early.
  static const bool ok = (__builtin_cpu_init(), __builtin_cpu_supports("ssse3"));
  return ok;
}
#else
bool blocksAvailable() { return false; }
#endif

}  // namespace

Utf8Detector::Utf8Detector() : byBlocks_(blocksAvailable()) {}
Utf8Detector::Utf8Detector(bool sixteenAtATime) : byBlocks_(sixteenAtATime && blocksAvailable()) {}

void Utf8Detector::reset() {
  valid_ = true;
  multi_ = false;
  pendingLen_ = 0;
  blocks_ = Blocks{};
  carryLen_ = 0;
}

void Utf8Detector::feed(const unsigned char* p, size_t n) {
  if (!valid_ || n == 0) return;
#if JO_UTF8_BLOCKS
  if (byBlocks_) {
    size_t i = 0;
    if (carryLen_) {
      size_t take = std::min(n, static_cast<size_t>(16 - carryLen_));
      std::memcpy(carry_ + carryLen_, p, take);
      carryLen_ += static_cast<int>(take);
      i = take;
      if (carryLen_ < 16) return;
      checkBlocks(carry_, 1, blocks_);
      carryLen_ = 0;
    }
    size_t count = (n - i) / 16;
    checkBlocks(p + i, count, blocks_);
    i += 16 * count;
    std::memcpy(carry_, p + i, n - i);
    carryLen_ = static_cast<int>(n - i);
    // An 8-bit file is told at its first few blocks; the rest is not looked at.
    if (anySet(blocks_.error)) valid_ = false;
    return;
  }
#endif
  feedBytes(p, n);
}

bool Utf8Detector::finish() {
#if JO_UTF8_BLOCKS
  if (byBlocks_ && valid_) {
    // The bytes short of a block, with ASCII after them: a sequence they
    // leave open is then cut short.
    if (carryLen_) {
      std::memset(carry_ + carryLen_, 0, static_cast<size_t>(16 - carryLen_));
      checkBlocks(carry_, 1, blocks_);
      carryLen_ = 0;
    }
    valid_ = !anySet(blocks_.error) && !anySet(blocks_.incomplete);
    multi_ = anySet(blocks_.high);
    return valid_ && multi_;
  }
#endif
  return valid_ && multi_ && pendingLen_ == 0;
}

void Utf8Detector::feedBytes(const unsigned char* p, size_t n) {
  size_t i = 0;
  if (pendingLen_) {
    unsigned char tmp[4];
    int k = pendingLen_, m = 0;
    std::memcpy(tmp, pending_, static_cast<size_t>(k));
    while (k + m < 4 && static_cast<size_t>(m) < n) {
      tmp[k + m] = p[m];
      ++m;
    }
    int len = utf8SequenceLength(tmp, k + m);
    if (len > 0) {
      i = static_cast<size_t>(len - k);
      pendingLen_ = 0;
      multi_ = true;
    } else if (k + m < 4 && static_cast<size_t>(m) == n) {
      std::memcpy(pending_, tmp, static_cast<size_t>(k + m));
      pendingLen_ = k + m;
      return;
    } else {
      valid_ = false;
      return;
    }
  }
  while (i < n) {
    // Plain ASCII, eight bytes at a time.
    while (i + 8 <= n) {
      uint64_t w;
      std::memcpy(&w, p + i, 8);
      if (w & 0x8080808080808080ull) break;
      i += 8;
    }
    while (i < n && p[i] < 0x80) ++i;
    if (i >= n) break;
    size_t room = n - i;
    int len = sequenceAt(p + i, room);
    if (len == 0) {
      if (room < 4) {
        // Perhaps a sequence that the next piece completes.
        std::memcpy(pending_, p + i, room);
        pendingLen_ = static_cast<int>(room);
        return;
      }
      valid_ = false;
      return;
    }
    multi_ = true;
    i += static_cast<size_t>(len);
  }
}

}  // namespace jo
