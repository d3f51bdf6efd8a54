// File status from the system: lstat/stat/fstat, readlink, access, geteuid.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/file_status.hh"

namespace jo {
namespace {

// Answers questions about files by calling the system and turning its replies into FileInfo
// values. A successful stat, lstat or fstat goes through fromStat; a failed one becomes a FileInfo
// that carries errno, so callers look at the error field instead of catching anything. The one
// shared object holds no data of its own.
FileInfo fromStat(const struct stat& st) {
  FileInfo fi;
  fi.type = S_ISLNK(st.st_mode)   ? FileInfo::Type::Link
            : S_ISREG(st.st_mode) ? FileInfo::Type::Regular
            : S_ISDIR(st.st_mode) ? FileInfo::Type::Directory
                                  : FileInfo::Type::Other;
  fi.dev = static_cast<uint64_t>(st.st_dev);
  fi.ino = static_cast<uint64_t>(st.st_ino);
  fi.size = static_cast<int64_t>(st.st_size);
  // Widened before the multiplication, so it is done in 64 bits: 2 s and 5 ns give 2000000005.
  fi.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  fi.mode = static_cast<uint32_t>(st.st_mode);
  fi.uid = static_cast<uint32_t>(st.st_uid);
  fi.gid = static_cast<uint32_t>(st.st_gid);
  fi.nlink = static_cast<uint64_t>(st.st_nlink);
  return fi;
}

FileInfo missing(int err) {
  FileInfo fi;
  fi.error = err;
  return fi;
}

class PosixFileStatus final : public FileStatus {
 public:
  FileInfo status(const std::string& path, bool follow) override {
    struct stat st;
    int r = follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    // errno is read straight after the failed call, before another call can change it.
    return r == 0 ? fromStat(st) : missing(errno);
  }
  FileInfo statusOf(int fd) override {
    struct stat st;
    return ::fstat(fd, &st) == 0 ? fromStat(st) : missing(errno);
  }
  std::optional<std::string> readLink(const std::string& path) override {
    std::vector<char> buf(256);
    for (;;) {
      ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size());
      if (n < 0) return std::nullopt;
      // readlink cuts a long target without saying so, and a full buffer may be such a cut. A
      // 256-byte target is therefore read again with 512.
      if (static_cast<size_t>(n) < buf.size()) return std::string(buf.data(), static_cast<size_t>(n));
      buf.resize(buf.size() * 2);
    }
  }
  bool canWrite(const std::string& path) override { return ::access(path.c_str(), W_OK) == 0; }
  uint32_t userId() override { return static_cast<uint32_t>(::geteuid()); }
};

}  // namespace

FileStatus& systemFileStatus() {
  static PosixFileStatus fs;
  return fs;
}

}  // namespace jo
