// File status as the editor sees it: what a name is, who owns it, and the
// identity (device, inode, size, nanosecond time) that tells one file from
// another. The POSIX form asks the system; tests may bind another.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace jo {

struct FileInfo {
  enum class Type : uint8_t { Missing, Regular, Directory, Link, Other };
  Type type = Type::Missing;
  int error = 0;  // the system error when the status could not be read
  uint64_t dev = 0, ino = 0;
  int64_t size = 0;
  int64_t mtimeNs = 0;  // nanoseconds since the epoch
  uint32_t mode = 0;    // st_mode, type bits included
  uint32_t uid = 0, gid = 0;
  uint64_t nlink = 0;

  bool exists() const { return type != Type::Missing; }
  bool isLink() const { return type == Type::Link; }
  bool isRegular() const { return type == Type::Regular; }
  bool isDirectory() const { return type == Type::Directory; }
  int64_t seconds() const { return mtimeNs >= 0 ? mtimeNs / 1000000000 : -((-mtimeNs + 999999999) / 1000000000); }
  // The same file in the same state: device, inode, size and time all agree.
  bool sameState(const FileInfo& o) const {
    return dev == o.dev && ino == o.ino && size == o.size && mtimeNs == o.mtimeNs;
  }
  bool sameFile(const FileInfo& o) const { return dev == o.dev && ino == o.ino; }
};

class FileStatus {
 public:
  virtual ~FileStatus() = default;
  // follow false: the name itself (a link is reported as a link).
  virtual FileInfo status(const std::string& path, bool follow) = 0;
  virtual FileInfo statusOf(int fd) = 0;
  // The text of a symbolic link; nullopt (with errno set) when it is none.
  virtual std::optional<std::string> readLink(const std::string& path) = 0;
  // This user may open it for writing (or, for a directory, make files in it).
  virtual bool canWrite(const std::string& path) = 0;
  // The user whose files are "own files" (the effective user).
  virtual uint32_t userId() = 0;
};

// The system's own answers.
FileStatus& systemFileStatus();

}  // namespace jo
