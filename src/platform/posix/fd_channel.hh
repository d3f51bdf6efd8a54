// The real terminal: termios raw mode on file descriptors, poll(), a
// self-pipe for SIGWINCH, SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGTSTP and SIGCONT, and the
// terminal put back from fatal signals and at process exit.
#pragma once

#include <vector>

#include "platform/posix/tty_channel.hh"

namespace jo {

class FdChannel : public TtyChannel {
 public:
  explicit FdChannel(int in = 0, int out = 1) : in_(in), out_(out) {}
  ~FdChannel() override;

  bool takeTerminal() override;
  void giveBack() override;
  bool wait(int timeoutMs) override;
  void watch(std::span<const int> fds) override { watched_.assign(fds.begin(), fds.end()); }
  bool watchedReady() const override { return watchedReady_; }
  long readBytes(char* buf, size_t n) override;
  void writeBytes(std::string_view bytes) override;
  ScreenSize size() override;
  int64_t nowMs() override;
  unsigned takeWakeups(int& signal) override;
  bool stopProcess() override;
  void setEmergencyRestore(std::string_view bytes) override;
  void noteProgress() override;

 private:
  int in_, out_;
  int ttyFd_ = -1;
  std::vector<int> watched_;
  bool watchedReady_ = false;  // /dev/tty, opened when a standard stream is no terminal
};

}  // namespace jo
