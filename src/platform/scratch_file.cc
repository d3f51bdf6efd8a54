// Temporary files, and the list of live ones that a dying editor removes.
#include "platform/scratch_file.hh"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/system.hh"

namespace jo {
namespace {

// Fixed-size and plain, so that removeScratchFiles needs no allocation.
constexpr size_t kMaxLive = 64;
constexpr size_t kMaxPath = 4096;
// A slot whose first byte is zero is free; static storage starts out that way.
char gLive[kMaxLive][kMaxPath];

// A path that does not fit with its terminating zero, or finds no free slot, goes unlisted; then
// only the handle removes the file.
void remember(const std::string& p) {
  if (p.size() >= kMaxPath) return;
  for (auto& slot : gLive)
    if (!slot[0]) {
      std::memcpy(slot, p.c_str(), p.size() + 1);
      return;
    }
}

void forget(const std::string& p) {
  for (auto& slot : gLive)
    if (slot[0] && p == slot) slot[0] = 0;
}

}  // namespace

std::string tempDirectory(System& sys) {
  std::string dir = sys.getEnv("TMPDIR").value_or("");
  if (dir.empty()) dir = "/tmp";
  if (dir.back() != '/') dir += '/';
  return dir;
}

std::unique_ptr<ScratchFile> ScratchFile::make(System& sys, std::string_view tag, std::string& error) {
  std::string tmpl = tempDirectory(sys) + "jo" + std::string(tag) + "-XXXXXX";
  // mkostemp overwrites the X's in place, so it needs a writable, zero-terminated copy.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back(0);
  int fd = ::mkostemp(buf.data(), O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  ::fchmod(fd, 0600);
  ::close(fd);
  return std::unique_ptr<ScratchFile>(new ScratchFile(buf.data()));
}

ScratchFile::ScratchFile(std::string path) : path_(std::move(path)) { remember(path_); }

ScratchFile::~ScratchFile() {
  if (path_.empty()) return;
  ::unlink(path_.c_str());
  // Forgotten only after the unlink, so that an exit between the two still finds the file listed.
  forget(path_);
}

// The emptied path tells the destructor to leave the file alone; path() is empty afterwards, so
// copy it first.
void ScratchFile::keep() {
  forget(path_);
  path_.clear();
}

void removeScratchFiles() {
  for (auto& slot : gLive)
    if (slot[0]) {
      ::unlink(slot);
      // Clearing the slot keeps a second call from unlinking the same path again.
      slot[0] = 0;
    }
}

}  // namespace jo
