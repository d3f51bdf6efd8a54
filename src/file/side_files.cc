// Side files: made new, renamed onto their own name, never through a link.
#include "file/side_files.hh"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/editor.hh"
#include "display/message_line.hh"
#include "platform/platform.hh"

namespace jo {

namespace {

std::string directoryPart(const std::string& name) { return name.substr(0, name.rfind('/') + 1); }

}  // namespace

int createTemporary(const std::string& beside, std::string& temp) {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  size_t slash = beside.rfind('/') + 1;
  std::string stem = beside.substr(0, slash) + "." + beside.substr(slash) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char rnd[6];
    if (::getrandom(rnd, sizeof rnd, 0) != static_cast<ssize_t>(sizeof rnd))
      for (auto& c : rnd) c = static_cast<unsigned char>(::rand());
    temp = stem;
    for (unsigned char c : rnd) temp += kChars[c % (sizeof kChars - 1)];
    int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  temp.clear();
  return -1;
}

SideOwner sideFileOwner(Editor& ed, const std::string& side) {
  FileStatus& fs = ed.platform.fileStatus();
  FileInfo fi = fs.status(side, false);
  if (!fi.exists()) return SideOwner::None;
  return fi.uid == fs.userId() ? SideOwner::Own : SideOwner::Foreign;
}

bool foreignSideFile(Editor& ed, const std::string& side) {
  if (sideFileOwner(ed, side) != SideOwner::Foreign) return false;
  mlWrite(ed, ML_ERROR | ML_PAUSE, "[%s belongs to another user, no backup made]", side.c_str());
  return true;
}

void removeOwnSideFile(Editor& ed, const std::string& side) {
  if (sideFileOwner(ed, side) == SideOwner::Own) ::unlink(side.c_str());
}

namespace {

// A file's auto-save name in a directory of the user's: its full name with
// "!" for each "/" ("/a/b.txt" gives "!a!b.txt#").
std::string flatAutoSaveName(std::string dir, const std::string& fileName) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  std::string leaf = fileName;
  for (char& c : leaf)
    if (c == '/') c = '!';
  return dir + leaf + "#";
}

std::string tempDirectory(Editor& ed) {
  std::string base = ed.platform.getEnv("TMPDIR").value_or("");
  if (base.empty() || base[0] != '/') base = "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/jotter-" + std::to_string(ed.platform.fileStatus().userId());
}

// Makes dir when missing; true when it is a directory of this user's own
// (and, with closed, shut to everyone else).
bool ensureOwnDirectory(Editor& ed, std::string dir, bool closed) {
  if (dir.empty()) return false;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  FileStatus& fs = ed.platform.fileStatus();
  FileInfo fi = fs.status(dir, false);
  if (!fi.exists() && ::mkdir(dir.c_str(), 0700) == 0) fi = fs.status(dir, false);
  return fi.isDirectory() && fi.uid == fs.userId() && (!closed || (fi.mode & 077) == 0);
}

}  // namespace

std::string userAutoSaveName(Editor& ed, const std::string& fileName) {
  return flatAutoSaveName(ed.settings.userPath, fileName);
}

bool ensureUserDirectory(Editor& ed) { return ensureOwnDirectory(ed, ed.settings.userPath, false); }

std::string tempAutoSaveName(Editor& ed, const std::string& fileName) {
  return flatAutoSaveName(tempDirectory(ed), fileName);
}

// In a shared directory anyone could have made it first: only our own,
// closed to others, will do.
bool ensureTempDirectory(Editor& ed) { return ensureOwnDirectory(ed, tempDirectory(ed), true); }

std::string privateAutoSaveName(Editor& ed, const std::string& fileName) {
  for (bool temp : {false, true}) {
    if (!(temp ? ensureTempDirectory(ed) : ensureUserDirectory(ed))) continue;
    std::string mine = temp ? tempAutoSaveName(ed, fileName) : userAutoSaveName(ed, fileName);
    if (sideFileOwner(ed, mine) != SideOwner::Foreign) return mine;
  }
  return {};
}

std::string stagingPlace(Editor& ed, const std::string& fileName) {
  std::string beside = fileName + "#";
  if (sideFileOwner(ed, beside) != SideOwner::Foreign && ed.platform.fileStatus().canWrite(directoryPart(fileName)))
    return beside;
  return privateAutoSaveName(ed, fileName);
}

std::string recoverableAutoSave(Editor& ed, const std::string& fileName, const FileInfo& file, FileInfo* found) {
  FileStatus& fs = ed.platform.fileStatus();
  for (const std::string& candidate :
       {fileName + "#", userAutoSaveName(ed, fileName), tempAutoSaveName(ed, fileName)}) {
    FileInfo fi = fs.status(candidate, false);
    // A link, or a file someone else left there, is never taken for ours.
    // (A second name for a file is someone's way to show it here.)
    if (!fi.isRegular() || fi.uid != fs.userId() || fi.nlink != 1) continue;
    if (file.exists() && fi.mtimeNs <= file.mtimeNs) continue;
    if (found) *found = fi;
    return candidate;
  }
  return {};
}

}  // namespace jo
