// A terminal for the POSIX layer's tests: bytes arrive at set times on a
// clock that only waits move, and every write is kept.
#pragma once

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/posix/tty_channel.hh"

namespace jo::test {

class FakeChannel : public TtyChannel {
 public:
  struct Arrival {
    int64_t at;
    std::string bytes;
  };
  std::deque<Arrival> input;
  std::vector<std::string> writes;
  int64_t now = 1000;
  unsigned wakeups = 0;
  int hangupSignal = 0;
  bool raw = false;
  ScreenSize screen{25, 80};

  void arrive(std::string bytes, int64_t delay = 0) { input.push_back({now + delay, std::move(bytes)}); }
  std::string allWritten() const {
    std::string s;
    for (const auto& w : writes) s += w;
    return s;
  }

  bool takeTerminal() override { return raw = true; }
  void giveBack() override { raw = false; }
  bool starved = false;  // a wait for ever found no input: the test would hang

  bool wait(int timeoutMs) override {
    if (timeoutMs < 0 && input.empty() && !wakeups) {
      starved = true;
      input.push_back({now, "\x07"});  // the abort key ends whatever waits
    }
    if (wakeups || (!input.empty() && input.front().at <= now)) return true;
    if (!input.empty() && (timeoutMs < 0 || input.front().at <= now + timeoutMs)) {
      now = input.front().at;
      return true;
    }
    if (timeoutMs >= 0) now += timeoutMs;
    return false;
  }
  long readBytes(char* buf, size_t n) override {
    if (input.empty() || input.front().at > now) return 0;
    Arrival& a = input.front();
    size_t k = std::min(n, a.bytes.size());
    std::memcpy(buf, a.bytes.data(), k);
    a.bytes.erase(0, k);
    if (a.bytes.empty()) input.pop_front();
    return static_cast<long>(k);
  }
  void writeBytes(std::string_view bytes) override { writes.emplace_back(bytes); }
  std::string emergencyRestore;  // what the channel would write if the process died
  void setEmergencyRestore(std::string_view s) override { emergencyRestore = s; }
  ScreenSize size() override { return screen; }
  int64_t nowMs() override { return now; }
  unsigned takeWakeups(int& signal) override {
    unsigned w = wakeups;
    wakeups = 0;
    signal = hangupSignal;
    return w;
  }
};

}  // namespace jo::test
