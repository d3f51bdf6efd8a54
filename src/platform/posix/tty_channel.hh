// The byte interface between the terminal layer and a terminal: read and
// write bytes, wait, size, clock. The real one works on the tty's file
// descriptors; tests bind the layer to a fake.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/platform.hh"

namespace jo {

// What woke a wait besides input.
inline constexpr unsigned WAKE_RESIZE = 0x01;
inline constexpr unsigned WAKE_HANGUP = 0x02;  // SIGHUP, SIGTERM, SIGINT, SIGQUIT or the tty gone
inline constexpr unsigned WAKE_STOP = 0x04;    // SIGTSTP from outside
inline constexpr unsigned WAKE_CONTINUED = 0x08;

class TtyChannel {
 public:
  virtual ~TtyChannel() = default;
  // Raw mode on; false when there is no terminal.
  virtual bool takeTerminal() = 0;
  // The modes found at takeTerminal back.
  virtual void giveBack() = 0;
  // Waits up to timeoutMs (-1: no limit) for input or a wake-up; true when
  // either is there.
  virtual bool wait(int timeoutMs) = 0;
  // Further descriptors wait() watches; a ready one ends the wait, and
  // watchedReady() then says so until the next wait.
  virtual void watch(std::span<const int> /*fds*/) {}
  virtual bool watchedReady() const { return false; }
  // Bytes waiting, without blocking: 0 none, -1 the terminal is gone.
  virtual long readBytes(char* buf, size_t n) = 0;
  // All of it, in one write loop.
  virtual void writeBytes(std::string_view bytes) = 0;
  virtual ScreenSize size() = 0;
  virtual int64_t nowMs() = 0;
  // The wake-ups that came since the last call (WAKE_*), and for a hangup
  // the signal that caused it.
  virtual unsigned takeWakeups(int& signal) = 0;
  // Stops the process for job control; false when nothing would resume it.
  virtual bool stopProcess() { return false; }
  // The bytes that undo everything the layer may have switched on; the
  // channel writes them itself when the process dies without closing.
  virtual void setEmergencyRestore(std::string_view) {}
  // The save a hangup started is still moving; see Platform::noteProgress.
  virtual void noteProgress() {}
};

}  // namespace jo
