// File status for tests: the system's answers, seen as another user would
// see them, with names whose status a test fixes in advance.
#pragma once

#include <map>

#include "platform/file_status.hh"

namespace jo {

class VirtualFileStatus final : public FileStatus {
 public:
  // The editor runs as this user: files of every other owner are foreign.
  void actAs(uint32_t uid) { uid_ = uid; }
  // The name reports this status (both with and without following links).
  void fix(const std::string& path, const FileInfo& fi) { fixed_[path] = fi; }
  void unfix(const std::string& path) { fixed_.erase(path); }

  FileInfo status(const std::string& path, bool follow) override {
    auto it = fixed_.find(path);
    return it != fixed_.end() ? it->second : systemFileStatus().status(path, follow);
  }
  FileInfo statusOf(int fd) override { return systemFileStatus().statusOf(fd); }
  std::optional<std::string> readLink(const std::string& path) override { return systemFileStatus().readLink(path); }
  bool canWrite(const std::string& path) override { return systemFileStatus().canWrite(path); }
  uint32_t userId() override { return uid_ ? *uid_ : systemFileStatus().userId(); }

 private:
  std::optional<uint32_t> uid_;
  std::map<std::string, FileInfo> fixed_;
};

}  // namespace jo
