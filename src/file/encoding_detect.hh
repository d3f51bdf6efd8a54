// Telling a UTF-8 file from an 8-bit one while it is read: the locale says
// whether to look, and the bytes are checked as they pass the reader.
#pragma once

#include <cstddef>

namespace jo {

class System;

// Whether the user's locale uses UTF-8: the first of LC_ALL, LC_CTYPE and
// LANG that is set and not empty names it ("en_US.UTF-8", "C.utf8").
bool localeUsesUtf8(System& sys);

// Checks a stream of bytes, fed in pieces of any size, for valid UTF-8 with
// at least one multi-byte sequence. Gives up looking at the first invalid
// byte, so the rest of an 8-bit file costs nothing.
class Utf8Detector {
 public:
  void reset() {
    valid_ = true;
    multi_ = false;
    pendingLen_ = 0;
  }
  void feed(const unsigned char* p, size_t n);
  // After the last piece: a sequence cut short at the end makes it no UTF-8.
  bool isUtf8() const { return valid_ && multi_ && pendingLen_ == 0; }

 private:
  bool valid_ = true;
  bool multi_ = false;
  unsigned char pending_[4] = {};  // the start of a sequence that the next piece ends
  int pendingLen_ = 0;
};

}  // namespace jo
