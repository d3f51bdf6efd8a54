// Child programs behind the platform: start one with its standard streams
// redirected, read its output without blocking, feed its input, wait for it
// (with a limit, so that a wait can be given up) and end it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jo {

// Where one standard stream of a child goes.
struct Redirect {
  enum class Kind : uint8_t {
    Inherit,   // the editor's own (the terminal, while it is released)
    Null,      // /dev/null
    File,      // an existing file the editor made (opened, never created)
    Pipe,      // a pipe the editor reads or writes
    Pty,       // a pseudo-terminal; on out it carries in and err as well
    ToOutput,  // err only: wherever out goes
  };
  Kind kind = Kind::Inherit;
  std::string path;  // File
  bool append = false;

  static Redirect inherit() { return {}; }
  static Redirect null() { return {Kind::Null, {}, false}; }
  static Redirect file(std::string p, bool append = false) { return {Kind::File, std::move(p), append}; }
  static Redirect pipe() { return {Kind::Pipe, {}, false}; }
  static Redirect pty() { return {Kind::Pty, {}, false}; }
  static Redirect toOutput() { return {Kind::ToOutput, {}, false}; }
};

struct ProcessSpec {
  std::vector<std::string> argv;  // argv[0] is looked up along PATH
  std::string dir;                // where it runs; empty: the editor's directory
  Redirect in, out, err;
  // A child that does not own the terminal gets a process group of its own,
  // so that ending it ends what it started too.
  bool ownGroup = true;
  int rows = 24, cols = 80;  // the pty's size
};

struct ExitStatus {
  int code = 0;    // the exit code when it exited
  int signal = 0;  // the signal that ended it, 0 when it exited
  // One number for $result: the exit code, or 128 + the signal.
  int value() const { return signal ? 128 + signal : code; }
};

class Process {
 public:
  // A child still running when its handle goes is ended and reaped.
  virtual ~Process() = default;
  // Output waiting on a Pipe or Pty, without blocking: the byte count, 0
  // when nothing is there now, -1 at the end of the output.
  virtual long readOutput(char* buf, size_t n) = 0;
  // Input for a Pipe or Pty; what the child does not take yet is kept and
  // sent on later calls. False when the child's input is closed.
  virtual bool writeInput(std::string_view bytes) = 0;
  virtual void closeInput() = 0;
  // The descriptor that becomes readable with output or its end; -1: none.
  virtual int outputFd() const { return -1; }
  // Waits up to timeoutMs (0: just looks, -1: for ever) for the child to end.
  virtual std::optional<ExitStatus> wait(int timeoutMs) = 0;
  // To the child's process group when it has one of its own.
  virtual void sendSignal(int sig) = 0;
  virtual void resize(int /*rows*/, int /*cols*/) {}
};

class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  // Null with the system's reason in error when the program cannot start.
  virtual std::unique_ptr<Process> start(const ProcessSpec& spec, std::string& error) = 0;
};

// The system's own children.
ProcessRunner& systemProcesses();

}  // namespace jo
