// Directory listings: every entry with its attributes, size and time,
// directories first, each group in byte order.
#include "file/dir_listing.hh"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "core/editor.hh"

namespace jo {
namespace {

// Turns a directory into lines of text. Each name read from it, "." and ".." included, becomes an
// entry filled in from the file's status; the entries are then sorted, summed and printed. The
// printing works from the entries alone, without going back to the disk. A directory that cannot
// be opened still gives the header lines, with zero totals.
struct Entry {
  std::string name;
  bool dir = false;
  bool timeKnown = false;
  int64_t size = 0;
  time_t mtime = 0;
  char attr[5] = "----";
};

// Sizes of ten million bytes and more in K, so that the column holds.
std::string sizeText(int64_t size) {
  char buf[32];
  // 9999999 is printed in full and 10000000 as 9765K; both take nine characters, so what follows
  // stays in its column.
  if (size < 10000000)
    std::snprintf(buf, sizeof buf, "%7lld  ", static_cast<long long>(size));
  else
    std::snprintf(buf, sizeof buf, "%7lldK ", static_cast<long long>(size / 1024));
  return buf;
}

Entry entryFor(const std::string& dir, const std::string& name) {
  Entry e;
  e.name = name;
  std::string full = dir + name;
  struct stat st;
  // stat() follows links, so a link to a directory is listed as one; lstat() steps in for a link
  // whose target is missing. When both fail the entry keeps its name, with dashes and no time.
  if (::stat(full.c_str(), &st) != 0 && ::lstat(full.c_str(), &st) != 0) return e;
  e.timeKnown = true;
  e.size = st.st_size;
  e.mtime = st.st_mtime;
  e.dir = S_ISDIR(st.st_mode);
  if (e.dir) {
    std::copy_n("drwx", 4, e.attr);
  } else {
    e.attr[1] = 'r';
    e.attr[2] = ::access(full.c_str(), W_OK) == 0 ? 'w' : '-';
    e.attr[3] = S_ISREG(st.st_mode) && ::access(full.c_str(), X_OK) == 0 ? 'x' : '-';
  }
  return e;
}

}  // namespace

std::vector<std::string> directoryListing(Editor&, const std::string& dir, const std::string& title) {
  std::vector<Entry> entries;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (const dirent* de = ::readdir(d)) entries.push_back(entryFor(dir, de->d_name));
    ::closedir(d);
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.dir != b.dir) return a.dir;
    return a.name < b.name;
  });
  int64_t total = 0;
  int files = 0, dirs = 0;
  for (const Entry& e : entries) {
    // The directories' own sizes count towards the total too, not just those of the files.
    total += e.size;
    (e.dir ? dirs : files)++;
  }
  std::vector<std::string> out;
  out.reserve(entries.size() + 3);
  out.push_back("Directory listing of: " + title);
  char buf[96];
  std::snprintf(buf, sizeof buf, "used in %d files and %d dirs", files, dirs);
  out.push_back("  " + sizeText(total) + buf);
  out.emplace_back();
  for (const Entry& e : entries) {
    std::string line = " " + std::string(e.attr, 4) + " " + sizeText(e.size);
    if (e.timeKnown) {
      struct tm tm {};
      ::localtime_r(&e.mtime, &tm);
      std::snprintf(buf, sizeof buf, "%4d/%02d/%02d %02d:%02d:%02d ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                    tm.tm_hour, tm.tm_min, tm.tm_sec);
      line += buf;
    } else {
      line += "--/--/-- --:--:-- ";
    }
    line += e.name;
    if (e.dir) line += '/';
    out.push_back(std::move(line));
  }
  return out;
}

}  // namespace jo
