// Backups are side files: made under a new temporary name (a second link, or
// a copy) and renamed onto the backup name, so whatever stood there (a link
// of the user's own included) is replaced, never written through.
#include "file/backup_file.hh"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/editor.hh"
#include "core/system_bits.hh"
#include "display/message_line.hh"
#include "file/file_io.hh"
#include "file/file_state.hh"
#include "file/side_files.hh"
#include "platform/platform.hh"

namespace jo {

namespace {

bool writeAll(int fd, const char* p, size_t n, int& err) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      err = w < 0 ? errno : ENOSPC;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// Finds the name for the next backup, removing the ones beyond $kept-versions.
// The newest backup is reused when it is still the file itself (a save that
// failed after linking it): a second link would hold the same text.
std::string nextBackupName(Editor& ed, const std::string& name, const FileInfo& st) {
  int kept = ed.settings.file.keptVersions;
  if (kept <= 0) return backupName(ed, name, 0);
  FileStatus& fs = ed.platform.fileStatus();
  int highest = 0;
  for (int v = 1; v < 10000; ++v) {
    if (fs.status(backupName(ed, name, v), false).exists())
      highest = v;
    else if (v > highest + 64)
      break;
  }
  if (highest > 0 && fs.status(backupName(ed, name, highest), false).sameFile(st)) return backupName(ed, name, highest);
  for (int v = 1; v <= highest + 1 - kept; ++v) removeOwnSideFile(ed, backupName(ed, name, v));
  return backupName(ed, name, highest + 1);
}

}  // namespace

std::string backupName(Editor& ed, const std::string& name, int version) {
  size_t slash = name.rfind('/') + 1;
  std::string dir = name.substr(0, slash), base = name.substr(slash);
  if (ed.settings.system & sysbit::kHiddenBackups) base = "." + base;
  if (version <= 0) return dir + base + "~";
  return dir + base + ".~" + std::to_string(version) + "~";
}

bool copyWholeFile(const std::string& from, const std::string& to, unsigned mode, int& err) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    err = errno;
    return false;
  }
  std::string tmp;
  int out = createTemporary(to, tmp);
  if (out < 0) {
    err = errno;
    ::close(in);
    return false;
  }
  char buf[64 * 1024];
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = errno;
      ok = false;
      break;
    }
    if (n == 0) break;
    if (!writeAll(out, buf, static_cast<size_t>(n), err)) {
      ok = false;
      break;
    }
  }
  ::close(in);
  if (ok && ::fchmod(out, static_cast<mode_t>(mode)) != 0) {
    err = errno;
    ok = false;
  }
  if (ok && ::fsync(out) != 0) {
    err = errno;
    ok = false;
  }
  if (::close(out) != 0 && ok) {
    err = errno;
    ok = false;
  }
  if (ok && ::rename(tmp.c_str(), to.c_str()) != 0) {
    err = errno;
    ok = false;
  }
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

std::string makeBackup(Editor& ed, const std::string& name, bool mustCopy, const FileInfo& st) {
  std::string bak = nextBackupName(ed, name, st);
  if (bak == name) {
    mlWrite(ed, ML_ERROR | ML_PAUSE, "[Unable to backup file %s]", name.c_str());
    return {};
  }
  FileStatus& fs = ed.platform.fileStatus();
  FileInfo old = fs.status(bak, false);
  if (foreignSideFile(ed, bak)) return {};
  // Still the backup of a save that failed: it already holds this text.
  if (!mustCopy && old.isRegular() && old.sameFile(st)) return bak;
  if (!mustCopy) {
    std::string tmp;
    int fd = createTemporary(bak, tmp);
    if (fd >= 0) {
      ::close(fd);
      ::unlink(tmp.c_str());
      // link() never follows the new name: a name taken since fails.
      if (::link(name.c_str(), tmp.c_str()) == 0) {
        if (::rename(tmp.c_str(), bak.c_str()) == 0) return bak;
        ::unlink(tmp.c_str());
      }
    }
  }
  int err = 0;
  if (!copyWholeFile(name, bak, st.mode & 07777 & ~static_cast<unsigned>(S_ISUID | S_ISGID), err)) {
    mlWrite(ed, ML_ERROR | ML_PAUSE, "[Unable to backup file to %s (%d - %s)]", bak.c_str(), err, std::strerror(err));
    return {};
  }
  return bak;
}

}  // namespace jo
