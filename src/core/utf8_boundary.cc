#include "core/utf8_boundary.hh"

#include "core/text_encoding.hh"

namespace jo {

int utf8CharacterStart(const unsigned char* text, int n, int i) {
  if (i <= 0 || i >= n || (text[i] & 0xc0) != 0x80) return i;
  // A valid sequence's lead byte is never a continuation byte, so a
  // sequence found looking back is one that decoding from the start meets.
  for (int k = 1; k <= 3 && k <= i; ++k) {
    int len = utf8SequenceLength(text + i - k, n - (i - k) < 4 ? n - (i - k) : 4);
    if (len > k) return i - k;
    if ((text[i - k] & 0xc0) != 0x80) break;
  }
  return i;
}

}  // namespace jo
