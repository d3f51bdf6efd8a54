// File status for tests: the system's answers, seen as another user would
// see them (so ownership rules are tested without root).
#pragma once

#include "platform/file_status.hh"

namespace jo {

class VirtualFileStatus final : public FileStatus {
 public:
  // The editor runs as this user: files of every other owner are foreign.
  void actAs(uint32_t uid) { uid_ = uid; }
  FileInfo status(const std::string& path, bool follow) override { return systemFileStatus().status(path, follow); }
  FileInfo statusOf(int fd) override { return systemFileStatus().statusOf(fd); }
  std::optional<std::string> readLink(const std::string& path) override { return systemFileStatus().readLink(path); }
  bool canWrite(const std::string& path) override { return systemFileStatus().canWrite(path); }
  uint32_t userId() override { return uid_ ? *uid_ : systemFileStatus().userId(); }

 private:
  std::optional<uint32_t> uid_;
};

}  // namespace jo
