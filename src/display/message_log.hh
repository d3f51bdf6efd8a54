// The messages written lately, newest last: a bounded ring, so a session
// that writes messages for days keeps only the last few hundred.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace jo {

class MessageLog {
 public:
  static constexpr size_t kCapacity = 512;

  void add(std::string_view text) {
    if (entries_.size() == kCapacity) entries_.pop_front();
    entries_.emplace_back(text);
  }
  void clear() { entries_.clear(); }

  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  const std::string& front() const { return entries_.front(); }
  const std::string& back() const { return entries_.back(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::deque<std::string> entries_;
};

}  // namespace jo
