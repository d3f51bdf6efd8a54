// The input queue: a ring of 128 keys written and read downwards. Keys that
// were read stay in the ring until overwritten; they are $recent-keys.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/key_code.hh"

namespace jo {

class KeyQueue {
 public:
  static constexpr int kSize = 128;

  int count() const { return count_; }
  bool full() const { return count_ == kSize; }
  size_t size() const { return static_cast<size_t>(count_); }
  bool empty() const { return count_ == 0; }
  // The i-th oldest waiting key (0: the next to be read).
  KeyCode peek(int i) const { return ring_[wrap(read_ - i)]; }
  // Appends at the write end; the caller checks for room.
  void put(KeyCode k) {
    ring_[write_] = k;
    write_ = wrap(write_ - 1);
    ++count_;
  }
  KeyCode take() {
    KeyCode k = ring_[read_];
    read_ = wrap(read_ - 1);
    --count_;
    ++taken_;
    return k;
  }
  // Puts a key back so that it is read next.
  void unget(KeyCode k) {
    read_ = wrap(read_ + 1);
    ring_[read_] = k;
    ++count_;
    --taken_;
  }
  // Removes the n oldest waiting keys (they count as read).
  void drop(int n) {
    for (int i = 0; i < n && count_ > 0; ++i) take();
  }
  void clear() {
    while (count_ > 0) take();
  }
  // Read keys, newest first: position i of them (0: the last read).
  KeyCode recent(int i) const { return ring_[wrap(read_ + 1 + i)]; }
  int recentCapacity() const { return kSize - count_; }
  void forgetRecent() {
    for (int i = 0; i < recentCapacity(); ++i) ring_[wrap(read_ + 1 + i)] = KeyCode(0);
  }
  // Keys taken so far (a key put back counts as not taken).
  uint32_t taken() const { return taken_; }
  // Drops the n newest read keys from the record; older ones move up.
  void forgetNewestRecent(int n) {
    const int cap = recentCapacity();
    if (n <= 0) return;
    for (int i = 0; i < cap; ++i) ring_[wrap(read_ + 1 + i)] = i + n < cap ? ring_[wrap(read_ + 1 + i + n)] : KeyCode(0);
  }

  // Compatibility with callers that append without the queue_key rules.
  void push_back(KeyCode k) {
    if (!full()) put(k);
  }

 private:
  static int wrap(int p) { return ((p % kSize) + kSize) % kSize; }
  std::array<KeyCode, kSize> ring_{};
  int read_ = 0, write_ = 0, count_ = 0;
  uint32_t taken_ = 0;
};

}  // namespace jo
