// Telling a UTF-8 file from an 8-bit one while it is read: the locale says
// whether to look, and the bytes are checked as they pass the reader.
#pragma once

#include <cstddef>
#include <cstdint>

namespace jo {

class System;

// Whether the user's locale uses UTF-8: the first of LC_ALL, LC_CTYPE and
// LANG that is set and not empty names it ("en_US.UTF-8", "C.utf8").
bool localeUsesUtf8(System& sys);

// Checks a stream of bytes, fed in pieces of any size, for valid UTF-8 with
// at least one multi-byte sequence. Sixteen bytes at a time where the
// processor can (the check must cost next to nothing beside reading), and
// gives up at the first invalid byte, so the rest of an 8-bit file is free.
class Utf8Detector {
 public:
  Utf8Detector();
  // Sixteen bytes at a time only where the processor can; false: one at a time.
  explicit Utf8Detector(bool sixteenAtATime);
  void reset();
  void feed(const unsigned char* p, size_t n);
  // After the last piece: a sequence cut short at the end makes it no UTF-8.
  bool finish();
  // After finish: whether every byte was valid UTF-8, ASCII alone included.
  bool valid() const { return valid_ && pendingLen_ == 0; }

  // The checks of sixteen bytes at a time, kept from one piece to the next.
  struct Blocks {
    alignas(16) unsigned char prev[16];        // the last block checked
    alignas(16) unsigned char error[16];       // not all 0: invalid
    alignas(16) unsigned char incomplete[16];  // the last block ends inside a sequence
    alignas(16) unsigned char high[16];        // bytes at or above 0x80 were seen
  };

 private:
  void feedBytes(const unsigned char* p, size_t n);
  bool byBlocks_;  // sixteen bytes at a time
  bool valid_ = true;
  bool multi_ = false;
  // One byte at a time: the start of a sequence that the next piece ends.
  unsigned char pending_[4] = {};
  int pendingLen_ = 0;
  // Sixteen at a time: the bytes short of a block, waiting for the next piece.
  Blocks blocks_{};
  unsigned char carry_[16] = {};
  int carryLen_ = 0;
};

}  // namespace jo
