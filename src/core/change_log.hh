// Where a buffer's text changed, in order, for readers that keep per-line
// state (hilighting caches, narrowing) and catch up by sequence number.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace jo {

// Lines first..last (numbers after the change; last < first when lines only
// went) hold changed text; every line after them moved by delta.
struct TextChange {
  int32_t first;
  int32_t last;
  int32_t delta;
  bool operator==(const TextChange&) const = default;
};

class ChangeLog {
 public:
  static constexpr size_t kKept = 256;

  // How many changes were ever appended; a reader keeps the value it has seen.
  uint64_t sequence() const { return count_; }
  void append(TextChange c) { ring_[count_++ % kKept] = c; }
  // The changes after the reader's sequence number, oldest first. False when
  // some of them are no longer kept: the reader starts over from the text.
  bool since(uint64_t seen, std::vector<TextChange>& out) const {
    out.clear();
    if (seen > count_ || count_ - seen > kKept) return false;
    for (uint64_t i = seen; i < count_; ++i) out.push_back(ring_[i % kKept]);
    return true;
  }

 private:
  std::array<TextChange, kKept> ring_{};
  uint64_t count_ = 0;
};

}  // namespace jo
