// File names: classification, the canonical form, and finding files along
// the search path and PATH.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_status.hh"

namespace jo {

struct Editor;

// FK_SPECIAL: a FIFO, socket or device, which is never opened as a file.
enum FileKind : int {
  FK_NONE = 0,
  FK_REGULAR = 1,
  FK_DIRECTORY = 2,
  FK_MISSING = 3,
  FK_HTTP = 4,
  FK_FTP = 5,
  FK_SPECIAL = 6
};

struct FileStat {
  int64_t time = -1;  // st_mtime
  int64_t size = 0;
  uint16_t mode = 0;  // st_mode & 07777
  bool readOnly = false;  // this user cannot open it for writing
  FileInfo info;          // what the name leads to
  bool nameIsLink = false;  // the name itself is a symbolic link
};

inline constexpr unsigned STAT_REPORT_ILLEGAL = 0x01;
inline constexpr unsigned STAT_REPORT_DIRECTORY = 0x02;

inline constexpr unsigned FOP_AS_GIVEN = 0x01;
inline constexpr unsigned FOP_SEARCH_PATH = 0x02;
inline constexpr unsigned FOP_PATH = 0x04;

FileKind statFile(Editor& ed, std::string_view name, unsigned msgFlags, FileStat* out = nullptr);

// The absolute form of what the user typed; *lastComp (when given) gets the
// index of the last component, or of the first one holding a wildcard.
std::string canonicalFileName(Editor& ed, std::string_view name, bool keepTrailingDots = false,
                              size_t* lastComp = nullptr);
// The part after the last "/" that is followed by something ("a/b/" gives "b/").
std::string_view lastNameComponent(std::string_view name);
// Up to and including the last "/"; the current directory when name is empty.
std::string directoryOfName(Editor& ed, std::string_view name);
// The current directory with a trailing "/".
std::string currentDirectory(Editor& ed);

// 1 with the canonical name in out when the file exists.
int findFileOnPath(Editor& ed, std::string_view name, std::string_view ext, unsigned flags, std::string& out);
// 1 when the program was found (as given when it holds a "/", else along PATH).
int findExecutable(Editor& ed, std::string_view name, std::string& out);
bool isExecutableName(std::string_view name);

// Builds $progname, $home, $user-path and $search-path at start-up, and
// $global-fmod from the umask.
void setupSearchPaths(Editor& ed);

void readFileList(Editor& ed, std::string_view directory);
void markFileListStale(Editor& ed);

// Prompts for a file name; the answer starts as (and a macro's is taken
// relative to) the directory of the current buffer's file, else the current
// directory. A default name is shown and taken for an empty answer.
// 1, 0 (empty) or -1 (abort).
int promptFileName(Editor& ed, std::string_view prompt, std::string& out, bool canonicalise = true,
                   std::string_view defaultName = {});

bool isHttpName(std::string_view name);
bool isFtpName(std::string_view name);
bool hasWildcard(std::string_view name);

}  // namespace jo
