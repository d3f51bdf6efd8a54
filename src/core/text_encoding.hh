// How a buffer's bytes become characters. The bytes themselves never change
// with it: reading and saving are byte-identical either way.
#pragma once
#include <cstdint>
namespace jo {
enum class TextEncoding : uint8_t {
  Byte8,  // every byte is one character
  Utf8,   // valid UTF-8 sequences are one character; any other byte stands alone
};
// The length of the valid UTF-8 sequence at p (at most n bytes there): 1 for
// ASCII, 2 to 4 for a multi-byte character, 0 when the byte at p starts no
// valid sequence (a stray continuation, an overlong form, a surrogate, a code
// point above U+10FFFF or a sequence cut short).
inline int utf8SequenceLength(const unsigned char* p, int n);
// The code point of the valid sequence of length len at p.
inline char32_t utf8CodePoint(const unsigned char* p, int len);
// The start of the character that ends just before offset i of text[0..n):
// the start of a valid sequence that ends at i, else i - 1.
int utf8PreviousStart(const unsigned char* text, int i);
// Whether text[0..n) is valid UTF-8 with at least one multi-byte sequence.
bool utf8HasMultiByteAndIsValid(const unsigned char* text, int64_t n);
// Inline: the screen decodes every character it draws.
inline int utf8SequenceLength(const unsigned char* p, int n) {
  if (n <= 0) return 0;
  unsigned c = p[0];
  if (c < 0x80) return 1;
  int len;
  unsigned lo = 0x80, hi = 0xbf;  // allowed range of the second byte
  if (c >= 0xc2 && c <= 0xdf) {
    len = 2;
  } else if (c >= 0xe0 && c <= 0xef) {
    len = 3;
    if (c == 0xe0)
      lo = 0xa0;  // overlong
    else if (c == 0xed)
      hi = 0x9f;  // surrogates
  } else if (c >= 0xf0 && c <= 0xf4) {
    len = 4;
    if (c == 0xf0)
      lo = 0x90;  // overlong
    else if (c == 0xf4)
      hi = 0x8f;  // above U+10FFFF
  } else {
    return 0;
  }
  if (n < len || p[1] < lo || p[1] > hi) return 0;
  for (int i = 2; i < len; ++i)
    if ((p[i] & 0xc0) != 0x80) return 0;
  return len;
}

inline char32_t utf8CodePoint(const unsigned char* p, int len) {
  if (len == 1) return p[0];
  char32_t cp = p[0] & (0x7f >> len);
  for (int i = 1; i < len; ++i) cp = cp << 6 | (p[i] & 0x3f);
  return cp;
}
}  // namespace jo
