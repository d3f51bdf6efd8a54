// What the buffers ask of the file layer, which implements it: what a name
// is on disk, its canonical form, finding a file along the search path,
// reading a buffer's file and its auto-save file; what timers and the
// hang-up save ask of it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_status.hh"

namespace jo {

struct Buffer;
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
  uint16_t mode = 0;        // st_mode & 07777
  bool readOnly = false;    // this user cannot open it for writing
  FileInfo info;            // what the name leads to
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
// Names that stand for a URL rather than a file.
bool isHttpName(std::string_view name);
bool isFtpName(std::string_view name);
// The part after the last "/" that is followed by something ("a/b/" gives "b/").
std::string_view lastNameComponent(std::string_view name);

// 1 with the canonical name in out when the file exists.
int findFileOnPath(Editor& ed, std::string_view name, std::string_view ext, unsigned flags, std::string& out);

// When the file is missing but its revision file exists, runs the check-out
// command (the process layer implements it); true when the file now exists.
bool checkOutMissingFile(Editor& ed, const std::string& name);

// Replaces the buffer's contents with the file; an empty name reads standard input.
int readFileIntoBuffer(Editor& ed, Buffer& bp, const std::string& name);

// Removes the buffer's auto-save file, if any.
void removeAutoSaveFile(Editor& ed, Buffer& bp);
// Called when a buffer is about to change: gives it a deadline unless it
// has one, and arms timer 0 unless that is due sooner.
void scheduleAutoSave(Editor& ed, Buffer& bp);

// Writes the buffer's auto-save file now; 1 on success.
int autoSaveBuffer(Editor& ed, Buffer& bp);
// What timer 0 runs when it expires: saves every buffer that is due and
// returns the milliseconds until the next deadline, or -1 when none is left.
int64_t autoSaveDueBuffers(Editor& ed);
// Drops whatever transfer is under way, for an editor that ends in the
// middle of it: a save's temporary file goes, its target stays untouched.
void abandonFileTransfer(Editor& ed);

// Picks and attaches the file hook for a buffer by its text or its name.
int chooseFileHook(Editor& ed, Buffer& bp);

// The backup ("~") or auto-save ("#") name of a file; 0 when it differs
// from the name.
int makeSideName(Editor& ed, std::string& out, std::string_view name, char marker);

}  // namespace jo
