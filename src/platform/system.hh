// The system side of the platform: clock, environment, current directory,
// file status and child processes. The POSIX form asks the system; the
// in-memory form lets tests script all of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_status.hh"
#include "platform/process.hh"

namespace jo {

class System {
 public:
  virtual ~System() = default;

  virtual int64_t nowMs() = 0;  // monotonic milliseconds
  virtual std::optional<std::string> getEnv(std::string_view name) = 0;
  virtual bool setEnv(std::string_view name, std::string_view value) = 0;
  virtual std::optional<std::string> currentDir() = 0;
  virtual bool changeDir(std::string_view dir) = 0;
  virtual std::string platformName() = 0;  // "linux"
  // Every question about a file's kind, owner and identity goes here.
  virtual FileStatus& fileStatus() { return systemFileStatus(); }
  // A file key is in memory from now on: no core dumps, no debugger
  // attaching without privilege.
  virtual void keepSecretsFromDumps() = 0;
  // Starting, reading, waiting for and ending child programs.
  virtual ProcessRunner& processes() { return systemProcesses(); }
};

}  // namespace jo
