// The characters of UTF-8 text as the screen and the dot see them: where
// each one ends and how many cells it takes. ASCII stays with the 8-bit
// rules; these are for the bytes from 0x80 on.
#pragma once

#include <cstdint>

namespace jo {

struct Buffer;
struct Line;

struct Utf8Char {
  enum class Kind : uint8_t {
    Text,     // a printable character with the marks that join it
    Mark,     // marks with nothing before them to join: shown on a blank
    Escaped,  // a valid character that must not reach the terminal: shown as \uXXXX
    Invalid,  // one byte that starts no valid sequence: shown as \xHH
  };
  int len = 1;    // bytes, at least 1
  int width = 1;  // cells
  Kind kind = Kind::Invalid;
  char32_t cp = 0;  // the first code point (Text, Mark, Escaped)
  bool joined = false;  // marks follow the first code point
};

// The character at p, n > 0 bytes available, p[0] >= 0x80 or followed by
// joining marks. A character with its marks holds at most kMaxCharBytes.
inline constexpr int kMaxCharBytes = 32;
Utf8Char utf8CharAt(const unsigned char* p, int n);
// The length of the character at offset i of text[0..n): 1 for a lone ASCII
// byte, more for a multi-byte character or an ASCII letter with marks.
int utf8CharLength(const unsigned char* text, int n, int i);
// The start of the character that ends at or across offset i, i > 0.
int utf8CharStartBefore(const unsigned char* text, int n, int i);
// Whether the buffer's characters are UTF-8.
bool isUtf8(const Buffer& bp);
// Offsets of lp in bp: the end of the character at off (off + 1 in 8-bit
// text; from inside a character, its end), and the start of the one before
// off (off > 0).
int nextCharOffset(const Buffer& bp, const Line* lp, int off);
int previousCharOffset(const Buffer& bp, const Line* lp, int off);
// The start of the character that holds offset off (off itself when a
// character starts there).
int charStartAt(const Buffer& bp, const Line* lp, int off);
// The characters of lp before offset off.
int charCountBefore(const Buffer& bp, const Line* lp, int off);

// Cells of the 8-bit escape and \uXXXX forms.
inline constexpr int kInvalidByteWidth = 4;
int escapedWidth(char32_t cp);

}  // namespace jo
