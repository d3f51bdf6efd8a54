/*
 * Finds the character that ends at an offset and checks whole texts, leaving the decision on what
 * counts as a sequence to utf8SequenceLength.
 */
#include "core/text_encoding.hh"
namespace jo {
int utf8PreviousStart(const unsigned char* text, int i) {
  for (int k = 2; k <= 4 && k <= i; ++k) {
    if ((text[i - k + 1] & 0xc0) != 0x80) break;  // a lead byte inside: no longer sequence
    // The length must equal k, so that the sequence ends exactly at i: after E2 82 AC, k = 2 fails
    // on 82 and k = 3 matches.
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
