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
int utf8SequenceLength(const unsigned char* p, int n);
// The code point of the valid sequence of length len at p.
char32_t utf8CodePoint(const unsigned char* p, int len);
// The start of the character that ends just before offset i of text[0..n):
// the start of a valid sequence that ends at i, else i - 1.
int utf8PreviousStart(const unsigned char* text, int i);
// Whether text[0..n) is valid UTF-8 with at least one multi-byte sequence.
bool utf8HasMultiByteAndIsValid(const unsigned char* text, int64_t n);
}  // namespace jo
