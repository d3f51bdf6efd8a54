#include "core/text_encoding.hh"
namespace jo {
int utf8SequenceLength(const unsigned char* p, int n) {
  if (n <= 0) return 0;
  unsigned c = p[0];
  if (c < 0x80) return 1;
  int len;
  unsigned lo = 0x80, hi = 0xbf;  // allowed range of the second byte
  if (c >= 0xc2 && c <= 0xdf) {
    len = 2;
  } else if (c >= 0xe0 && c <= 0xef) {
    len = 3;
    if (c == 0xe0) lo = 0xa0;       // overlong
    else if (c == 0xed) hi = 0x9f;  // surrogates
  } else if (c >= 0xf0 && c <= 0xf4) {
    len = 4;
    if (c == 0xf0) lo = 0x90;       // overlong
    else if (c == 0xf4) hi = 0x8f;  // above U+10FFFF
  } else {
    return 0;
  }
  if (n < len || p[1] < lo || p[1] > hi) return 0;
  for (int i = 2; i < len; ++i)
    if ((p[i] & 0xc0) != 0x80) return 0;
  return len;
}

char32_t utf8CodePoint(const unsigned char* p, int len) {
  if (len == 1) return p[0];
  char32_t cp = p[0] & (0x7f >> len);
  for (int i = 1; i < len; ++i) cp = cp << 6 | (p[i] & 0x3f);
  return cp;
}

int utf8PreviousStart(const unsigned char* text, int i) {
  for (int k = 2; k <= 4 && k <= i; ++k) {
    if ((text[i - k + 1] & 0xc0) != 0x80) break;  // a lead byte inside: no longer sequence
    if (utf8SequenceLength(text + i - k, k) == k) return i - k;
  }
  return i - 1;
}

bool utf8HasMultiByteAndIsValid(const unsigned char* text, int64_t n) {
  bool multi = false;
  int64_t i = 0;
  while (i < n) {
    if (text[i] < 0x80) {
      ++i;
      continue;
    }
    int room = n - i > 4 ? 4 : static_cast<int>(n - i);
    int len = utf8SequenceLength(text + i, room);
    if (len == 0) return false;
    multi = true;
    i += len;
  }
  return multi;
}
}  // namespace jo
