// Whole-file reads of binary data.
#include "file/file_bytes.hh"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace jo {

int readFileBytes(const std::string& name, std::string& out, size_t limit, int* err) {
  out.clear();
  // Only regular files: opening a FIFO would wait, a device may never end.
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (err) *err = errno;
    return -1;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return 0;
  }
  if (static_cast<uint64_t>(st.st_size) > limit) {
    ::close(fd);
    return -2;
  }
  out.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      if (err) *err = errno;
      ::close(fd);
      return -1;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
    // A file that grows while it is read stops at the limit.
    if (out.size() > limit) {
      ::close(fd);
      return -2;
    }
  }
  ::close(fd);
  return 1;
}

}  // namespace jo
