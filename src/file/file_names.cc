// File names: classification, canonical names, search paths, the file list.
#include "file/file_names.hh"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "core/argument_source.hh"
#include "core/editor.hh"
#include "core/registry.hh"
#include "display/message_line.hh"
#include "file/file_io.hh"
#include "file/file_state.hh"
#include "input/prompt.hh"
#include "platform/platform.hh"

namespace jo {

// Turns the names the editor is given into absolute ones, tells what kind of thing a name stands
// for, and looks files up in lists of directories. canonicalFileName is the centre: it picks the
// part of a name that counts, puts in the home or current directory and hands the path to
// normalise, and both searches pass their candidates through it before testing the disk.
// setupSearchPaths fills the settings that lookups along the search path read, so it has to run
// before them. readFileList keeps one directory's sorted names in the editor state until another
// directory is asked for or markFileListStale is called.
bool isHttpName(std::string_view name) { return name.starts_with("http://"); }
bool isFtpName(std::string_view name) { return name.starts_with("ftp://"); }
bool hasWildcard(std::string_view name) { return name.find_first_of("*?[") != std::string_view::npos; }

// Tests what the name alone can settle before asking the system, so web and ftp names, wildcards
// and a trailing "/" cost no disk access. *out is cleared first and keeps its defaults on those
// early returns.
FileKind statFile(Editor& ed, std::string_view name, unsigned msgFlags, FileStat* out) {
  if (out) *out = FileStat{};
  if (isHttpName(name)) return FK_HTTP;
  if (isFtpName(name)) return FK_FTP;
  if (name.starts_with("file:")) name.remove_prefix(5);
  std::string n(name);
  // "[" passes here although hasWildcard counts it, so a real file called "a[1].c" can be found,
  // while "*.c" is missing without a look at the disk. findFiles relies on this to tell a pattern
  // from a file.
  if (n.empty() || n.find_first_of("*?") != std::string::npos) {
    if (msgFlags & STAT_REPORT_ILLEGAL) mlWrite(ed, ML_ERROR | ML_PAUSE, "[%s illegal name]", n.c_str());
    return FK_MISSING;
  }
  // The kind is settled by the "/" alone: FK_DIRECTORY here does not prove that the directory
  // exists.
  if (n.back() == '/') {
    if (msgFlags & STAT_REPORT_DIRECTORY) mlWrite(ed, ML_ERROR | ML_PAUSE, "[%s directory]", n.c_str());
    return FK_DIRECTORY;
  }
  FileStatus& files = ed.platform.fileStatus();
  FileInfo fi = files.status(n, true);
  if (out) {
    out->info = fi;
    // Set before the existence test, so a link whose target is gone comes back as FK_MISSING with
    // nameIsLink true.
    out->nameIsLink = files.status(n, false).isLink();
  }
  if (!fi.exists()) return FK_MISSING;
  if (out) {
    out->time = fi.seconds();
    out->size = fi.size;
    out->mode = static_cast<uint16_t>(fi.mode & 07777);
    out->readOnly = !files.canWrite(n);
  }
  if (fi.isDirectory()) {
    if (msgFlags & STAT_REPORT_DIRECTORY) mlWrite(ed, ML_ERROR | ML_PAUSE, "[%s directory]", n.c_str());
    return FK_DIRECTORY;
  }
  return fi.isRegular() ? FK_REGULAR : FK_SPECIAL;
}

std::string currentDirectory(Editor& ed) {
  std::string d = ed.platform.currentDir().value_or("/");
  if (d.empty() || d.back() != '/') d += '/';
  return d;
}

namespace {

// The result ends in "/", which canonicalFileName counts on when it cuts exactly one character
// off, and registryAlias when it appends a relative directory.
std::string homeDirectory(Editor& ed) {
  std::string h = ed.settings.home;
  if (h.empty()) h = ed.platform.getEnv("HOME").value_or("/");
  if (h.back() != '/') h += '/';
  return h;
}

// Removes "." and ".." components; ".." at the root is dropped.
std::string normalise(std::string_view path, bool keepTrailingDots) {
  // The path must begin with "/", since the scan starts at index 1. "/a/./b//../c" pushes a and b,
  // skips the empty component, pops b and pushes c, which gives "/a/c".
  std::vector<std::string_view> parts;
  bool trailingSlash = path.size() > 1 && path.back() == '/';
  std::string_view last;
  size_t i = 1;
  while (i <= path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string_view::npos) j = path.size();
    std::string_view c = path.substr(i, j - i);
    bool isLast = j >= path.size();
    if (isLast && keepTrailingDots && (c == "." || c == "..")) {
      last = c;
    } else if (c == "..") {
      if (!parts.empty()) parts.pop_back();
      // A final ".." or "." names a directory, so the result ends in "/": "/a/b/.." becomes "/a/".
      // With keepTrailingDots the dots stay instead and the result is "/a/b/..".
      if (isLast) trailingSlash = true;
    } else if (c == ".") {
      if (isLast) trailingSlash = true;
    } else if (!c.empty()) {
      parts.push_back(c);
    }
    i = j + 1;
  }
  std::string r = "/";
  for (size_t k = 0; k < parts.size(); ++k) {
    r += parts[k];
    if (k + 1 < parts.size()) r += '/';
  }
  if (!last.empty()) {
    if (r.back() != '/') r += '/';
    r += last;
  } else if (trailingSlash && r.back() != '/') {
    r += '/';
  }
  return r;
}

// The directory registered for "~alias" under "history/alias-path", without
// its trailing "/"; empty when there is none. A relative one lies in $home.
std::string registryAlias(Editor& ed, const std::string& alias, const std::string& home) {
  if constexpr (!kHasReg) return {};
  const RegistryNode* list = ed.registry.find(nullptr, "history/alias-path");
  const RegistryNode* node = list ? list->child(alias) : nullptr;
  if (!node || !node->hasValue()) return {};
  std::string dir = node->value;
  if (dir.starts_with("~/")) dir.erase(0, 2);
  if (dir[0] != '/') dir = home + dir;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

}  // namespace

// First scans for the last place where the name starts afresh, then resolves what follows base.
// This lets a user type a full name behind a directory already in the prompt: "/src/~/x" means
// "~/x", and "/src//etc/x" means "/etc/x".
std::string canonicalFileName(Editor& ed, std::string_view name, bool keepTrailingDots, size_t* lastComp) {
  std::string result;
  size_t base = 0;
  std::string ftpPrefix;
  bool done = false;
  for (size_t i = 0; i < name.size() && !done; ++i) {
    // A restart is recognised at the start of a component. The test against base also admits the
    // character right after "file:", which has no "/" before it.
    if (i > 0 && name[i - 1] != '/' && i != base) continue;
    std::string_view rest = name.substr(i);
    if (rest.starts_with("http://")) {
      // Taken as it stands: no dots are removed from a web name, and whatever came before it is
      // dropped.
      result = std::string(rest);
      done = true;
    } else if (rest.starts_with("ftp://")) {
      size_t host = rest.find('/', 6);
      ftpPrefix = std::string(rest.substr(0, host == std::string_view::npos ? rest.size() : host));
      base = host == std::string_view::npos ? name.size() : i + host;
      i = base;
    } else if (rest.starts_with("file:")) {
      // What follows "file:" starts a component of its own.
      base = i + 5;
      // The loop's ++i then lands on base itself, so "/" or "~" directly after "file:" is still
      // examined.
      i = base - 1;
    } else if (i > 0 && rest[0] == '/') {
      base = i;
    } else if (rest[0] == '~' && ftpPrefix.empty()) {
      base = i;
    }
  }
  if (!done) {
    std::string_view b = name.substr(std::min(base, name.size()));
    std::string local;
    if (!ftpPrefix.empty()) {
      local = b.empty() ? "/" : std::string(b);
    } else if (b.empty()) {
      local = "/";
    } else if (b[0] == '~') {
      size_t slash = b.find('/');
      std::string_view alias = b.substr(1, slash == std::string_view::npos ? std::string_view::npos : slash - 1);
      std::string_view tail = slash == std::string_view::npos ? std::string_view{} : b.substr(slash);
      std::string home = homeDirectory(ed);
      if (alias.empty()) {
        // "~" alone gives the home directory without its "/", while "~/x" keeps the one that tail
        // brings. A home of "/" is left whole, or nothing would remain.
        if (tail.empty() && home.size() > 1) home.pop_back();
        local = tail.empty() ? home : home.substr(0, home.size() - 1) + std::string(tail);
      } else {
        std::string a(alias);
        const struct passwd* pw = nullptr;
        if (std::string dir = registryAlias(ed, a, home); !dir.empty()) {
          local = dir + std::string(tail);
        } else if ((pw = ::getpwnam(a.c_str())) && pw->pw_dir && pw->pw_dir[0] == '/') {
          std::string dir = pw->pw_dir;
          if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
          local = dir + std::string(tail);
        } else {
          // An alias unknown to both the registry and the password file is taken as a neighbour of
          // the home directory: with home "/home/u/", "~bob/x" becomes "/home/u/../bob/x" and
          // normalise makes it "/home/bob/x".
          local = home + "../" + a + std::string(tail);
        }
      }
    } else if (b[0] == '/') {
      local = std::string(b);
    } else {
      local = currentDirectory(ed) + std::string(b);
    }
    if (!ftpPrefix.empty() && local.starts_with("/~/")) {
      // "~" in an ftp path is the remote home; keep it and what climbs from it.
      size_t k = 3;
      while (local.compare(k, 3, "../") == 0) k += 3;
      // Normalising the climbing part would remove "~" itself. For "/~/../x/./y" k ends at 6, so
      // "/~/../" is kept and "/x/./y" is normalised from its slash, giving "/~/../x/y" after the
      // prefix.
      result = ftpPrefix + local.substr(0, k) + normalise(local.substr(k - 1), keepTrailingDots).substr(1);
    } else {
      result = ftpPrefix + normalise(local, keepTrailingDots);
    }
  }
  if (lastComp) {
    size_t start = ftpPrefix.size();
    // The search starts before a final "/", so that slash counts as part of the last component:
    // "/a/b/" gives 3.
    size_t pos = result.rfind('/', result.size() >= 2 ? result.size() - 2 : 0);
    *lastComp = pos == std::string::npos ? 0 : pos + 1;
    for (size_t p = start; p < result.size();) {
      size_t e = result.find('/', p);
      if (e == std::string::npos) e = result.size();
      if (hasWildcard(std::string_view(result).substr(p, e - p))) {
        *lastComp = p;
        break;
      }
      p = e + 1;
    }
  }
  return result;
}

std::string_view lastNameComponent(std::string_view name) {
  if (name.size() < 2) return name;
  size_t pos = name.rfind('/', name.size() - 2);
  return pos == std::string_view::npos ? name : name.substr(pos + 1);
}

// A name without "/" gives an empty string, not the current directory, so callers must handle both
// forms.
std::string directoryOfName(Editor& ed, std::string_view name) {
  if (name.empty()) return currentDirectory(ed);
  size_t pos = name.rfind('/');
  return pos == std::string_view::npos ? std::string() : std::string(name.substr(0, pos + 1));
}

namespace {

bool fileExists(const std::string& n) {
  struct stat st;
  return ::stat(n.c_str(), &st) == 0;
}

bool isDirectory(const std::string& n) {
  struct stat st;
  return ::stat(n.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The regular file test is needed because X_OK also succeeds on a directory that may be entered.
bool isExecutableFile(const std::string& n) {
  struct stat st;
  return ::stat(n.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(n.c_str(), X_OK) == 0;
}

template <typename Fn>
void forEachPathEntry(std::string_view list, Fn&& fn) {
  // Empty entries are skipped, and fn returns true to end the walk. The views point into list, so
  // fn must copy what it wants to keep.
  size_t i = 0;
  while (i <= list.size()) {
    size_t j = list.find(':', i);
    if (j == std::string_view::npos) j = list.size();
    if (j > i && fn(list.substr(i, j - i))) return;
    i = j + 1;
  }
}

}  // namespace

int findFileOnPath(Editor& ed, std::string_view name, std::string_view ext, unsigned flags, std::string& out) {
  std::string n(name);
  // The extension is added unless the last component already ends in it: with ".mac", both "demo"
  // and "demo.mac" look for "demo.mac".
  if (!ext.empty() && !lastNameComponent(n).ends_with(ext)) n += ext;
  if (flags & FOP_AS_GIVEN) {
    std::string c = canonicalFileName(ed, n);
    if (fileExists(c)) {
      out = c;
      return 1;
    }
  }
  std::string list;
  if (flags & FOP_PATH) list = ed.platform.getEnv("PATH").value_or("");
  else if (flags & FOP_SEARCH_PATH) list = ed.settings.searchPath;
  else return 0;
  int found = 0;
  forEachPathEntry(list, [&](std::string_view entry) {
    std::string p(entry);
    if (p.back() != '/') p += '/';
    // A name that begins with "/" makes a "//" here, at which canonicalFileName restarts, so an
    // absolute name is tested as itself and not below the entry.
    p = canonicalFileName(ed, p + n);
    if (!fileExists(p)) return false;
    out = p;
    found = 1;
    return true;
  });
  return found;
}

bool isExecutableName(std::string_view name) { return isExecutableFile(std::string(name)); }

// A name holding a "/" is tested in that one place and not searched for along PATH. out is left
// alone when nothing is found.
int findExecutable(Editor& ed, std::string_view name, std::string& out) {
  if (name.empty()) return 0;
  if (name.find('/') != std::string_view::npos) {
    std::string c = canonicalFileName(ed, name);
    if (!isExecutableFile(c)) return 0;
    out = c;
    return 1;
  }
  int found = 0;
  forEachPathEntry(ed.platform.getEnv("PATH").value_or(""), [&](std::string_view entry) {
    std::string p(entry);
    if (p.back() != '/') p += '/';
    p = canonicalFileName(ed, p + std::string(name));
    if (!isExecutableFile(p)) return false;
    out = p;
    found = 1;
    return true;
  });
  return found;
}

namespace {

struct PathBuilder {
  std::vector<std::string> dirs;
  bool userDirFound = false;

  // The first occurrence keeps its place, so a directory reached by two routes is searched at its
  // earlier position.
  void add(const std::string& d) {
    if (std::find(dirs.begin(), dirs.end(), d) == dirs.end()) dirs.push_back(d);
  }
  // Adds the support directories of each directory of the list.
  void expand(Editor& ed, std::string_view list) {
    forEachPathEntry(list, [&](std::string_view entry) {
      std::string d(entry);
      while (d.size() > 1 && d.back() == '/') d.pop_back();
      // Passes over "/" and other names of one or two characters. Returning false here and below
      // moves on to the next entry.
      if (d.size() <= 2) return false;
      d = canonicalFileName(ed, d);
      if (d.size() > 1 && d.back() == '/') d.pop_back();
      const std::string& user = ed.settings.userName;
      if (!user.empty() && isDirectory(d + "/" + user)) {
        std::string u = d + "/" + user;
        if (!userDirFound) {
          // The first user directory goes to the front, even if it was already listed further
          // down, because setupSearchPaths may take the first element as $user-path. Later ones
          // are added in turn.
          dirs.erase(std::remove(dirs.begin(), dirs.end(), u), dirs.end());
          dirs.insert(dirs.begin(), u);
          userDirFound = true;
        } else {
          add(u);
        }
      }
      if (!isDirectory(d)) return false;
      add(d);
      for (const char* sub : {"company", "macros", "spelling"})
        if (isDirectory(d + "/" + sub)) add(d + "/" + sub);
      return false;
    });
  }
  std::string joined() const {
    std::string r;
    for (const auto& d : dirs) {
      if (!r.empty()) r += ':';
      r += d;
    }
    return r;
  }
};

}  // namespace

void setupSearchPaths(Editor& ed) {
  Settings& s = ed.settings;
  Platform& pf = ed.platform;
  // New files get what the user's umask leaves of 0666.
  mode_t mask = ::umask(022);
  ::umask(mask);
  // A umask of 027 gives 0666 & ~027 = 0640. The mask can be read only by setting it, which is why
  // it was changed and put back just above.
  s.globalFmod = static_cast<uint16_t>(0666 & ~mask);
  std::string prog;
  if (findExecutable(ed, ed.start.programPath, prog)) s.progName = prog;
  else if (s.progName.empty()) s.progName = ed.start.programPath;
  // The user name and home must be settled before the PathBuilder runs, since expand looks for a
  // subdirectory of that name and canonicalFileName resolves "~" with that home.
  if (s.userName.empty()) s.userName = pf.getEnv("JONAME").value_or("");
  if (s.userName.empty()) s.userName = "user";
  if (s.home.empty()) s.home = pf.getEnv("HOME").value_or("/");
  if (s.home.empty() || s.home.back() != '/') s.home += '/';
  if (auto up = pf.getEnv("JOUSERPATH"); up && !up->empty()) s.userPath = *up;

  // Empty elements of JOPATH name no directory (not the root).
  std::string jopath;
  {
    std::string raw = pf.getEnv("JOPATH").value_or("");
    for (size_t p = 0; p <= raw.size();) {
      size_t e = std::min(raw.find(':', p), raw.size());
      if (e > p) jopath += (jopath.empty() ? "" : ":") + raw.substr(p, e - p);
      p = e + 1;
    }
  }
  if (!jopath.empty()) {
    std::string up = s.userPath;
    while (up.size() > 1 && up.back() == '/') up.pop_back();
    // The user path is put in front unless the list already starts with it as a whole name. With
    // "/u/j", the list "/u/j:/x" stays as it is, but "/u/jo:/x" becomes "/u/j:/u/jo:/x".
    if (!up.empty() && !(jopath.starts_with(up) && (jopath.size() == up.size() || jopath[up.size()] == ':' ||
                                                      jopath[up.size()] == '/')))
      jopath = up + ":" + jopath;
    s.searchPath = jopath;
  } else {
    PathBuilder pb;
    std::string user = s.userPath.empty() ? s.home + ".jotter/" : s.userPath;
    pb.expand(ed, user);
    // Noted before the program's directories join pb.dirs, after which a filled list would no
    // longer show that the user has a directory.
    const bool userDirs = !pb.dirs.empty();
    std::string install = pf.getEnv("JOINSTALLPATH").value_or("");
    std::string progDir = directoryOfName(ed, s.progName);
    // For a program in "/usr/bin/" this is "/usr/bin/../share/jotter", which expand turns into
    // "/usr/share/jotter".
    if (install.empty() && !progDir.empty()) install = progDir + "../share/jotter";
    pb.expand(ed, install);
    if (!progDir.empty()) {
      pb.expand(ed, progDir);
      std::string up = canonicalFileName(ed, progDir + "../macros");
      if (isDirectory(up)) pb.add(up);
    }
    if (!pb.dirs.empty()) s.searchPath = pb.joined();
    // Without a directory of the user's own yet, the user's files go where
    // it will be made, never into the program's directories.
    if (s.userPath.empty() && !userDirs && !pb.userDirFound) s.userPath = user;
  }
  if (s.userPath.empty()) {
    if (!ed.settings.searchPath.empty()) s.userPath = s.searchPath.substr(0, s.searchPath.find(':'));
    else s.userPath = s.home + ".jotter/";
  }
  if (s.userPath.back() != '/') s.userPath += '/';
}

void markFileListStale(Editor& ed) { ed.files.fileList.stale = true; }

void readFileList(Editor& ed, std::string_view directory) {
  FileListCache& c = ed.files.fileList;
  if (isHttpName(directory) || isFtpName(directory)) {
    c.entries.clear();
    c.directory.clear();
    return;
  }
  // The cache holds one directory, so whoever creates, renames or deletes a file has to call
  // markFileListStale, or the old names are served again.
  if (!c.stale && c.directory == directory) return;
  c.entries.clear();
  std::string dir(directory.empty() ? "/" : directory);
  if (DIR* d = ::opendir(dir.c_str())) {
    while (const struct dirent* e = ::readdir(d)) {
      std::string n = e->d_name;
      if (n == "." || n == "..") continue;
      std::string full = dir + (dir.back() == '/' ? "" : "/") + n;
      // isDirectory follows links, so a link to a directory gets the "/" too. findFiles takes it
      // off again before matching.
      if (isDirectory(full)) n += '/';
      c.entries.push_back(std::move(n));
    }
    ::closedir(d);
  }
  std::sort(c.entries.begin(), c.entries.end());
  // Recorded even when the directory could not be opened, so it counts as empty until the list is
  // marked stale.
  c.directory = std::string(directory);
  c.stale = false;
}

int promptFileName(Editor& ed, std::string_view prompt, std::string& out, bool canonicalise,
                   std::string_view defaultName) {
  // Relative answers are taken from the directory of the buffer's file; typed
  // ones start from it, so completion and the name are relative to it.
  std::string dir;
  if (Buffer* bp = ed.curBuffer(); bp && bp->hasFile()) dir = directoryOfName(ed, bp->fileName);
  std::string answer = dir.empty() ? currentDirectory(ed) : dir;
  int r = fetchArgument(ed, prompt, MLI_FILE | MLI_INITIAL, answer, 1024, defaultName);
  // An empty answer or an abort leaves out untouched.
  if (r <= 0) return r;
  if (!canonicalise) {
    out = answer;
    return 1;
  }
  // With the buffer's file in "/src/", the answer "x.c" becomes "/src/x.c". Names that carry their
  // own root are left to canonicalFileName.
  if (dir.empty() || answer.starts_with("/") || answer.starts_with("~") || isHttpName(answer) || isFtpName(answer))
    out = canonicalFileName(ed, answer);
  else
    out = canonicalFileName(ed, dir + answer);
  return 1;
}

}  // namespace jo
