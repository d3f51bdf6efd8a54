// The block transfer between files and lines: reading and writing in the
// text, binary dump and reduced binary forms, backups and safe saving.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/file_service.hh"

namespace jo {

struct Editor;
struct Buffer;
struct Line;

// Reader flags.
inline constexpr unsigned RF_QUIET = 0x01;
inline constexpr unsigned RF_INSERT = 0x04;
inline constexpr unsigned RF_CRYPT = 0x400;
inline constexpr unsigned RF_DIRLIST = 0x1000;
// Writer flags.
inline constexpr unsigned WF_WRITE = 0x08;
inline constexpr unsigned WF_BACKUP = 0x10;
inline constexpr unsigned WF_APPEND = 0x20;
inline constexpr unsigned WF_AUTOSAVE = 0x80;
inline constexpr unsigned WF_KEEP_NARROW = 0x200;
inline constexpr unsigned WF_CRYPT = 0x400;
inline constexpr unsigned WF_DELETE = 0x800;
inline constexpr unsigned WF_MKDIR = 0x1000;
// The name was already checked for links that appeared since reading.
inline constexpr unsigned WF_CONFIRMED = 0x10000;

inline constexpr int kBlockSize = 2048;
// Lines longer than this are cut on reading; the pieces are joined on writing.
inline constexpr int kReadCutLength = 63485;

int openFileRead(Editor& ed, const std::string& name, unsigned flags, Buffer* bp);
// 1 with a line in out, 0 at end of file, -1 on failure.
int readFileLine(Editor& ed, Line*& out);
int closeFileRead(Editor& ed, const std::string& name, unsigned flags);
// Reads the file's lines into bp before line `before`, number beforeNo
// (length > 0: a part, offset < 0 from the end); an insertion (RF_INSERT)
// is one undo step. *count gets the number of lines read. 1 or -1.
int readFileLines(Editor& ed, const std::string& name, unsigned flags, Buffer* bp, Line* before, int32_t beforeNo,
                  int64_t offset, int64_t length, int32_t* count = nullptr);

// name null: standard output.
int openFileWrite(Editor& ed, const std::string* name, unsigned flags, Buffer* bp);
int writeFileLine(Editor& ed, const char* text, int length, bool withLineEnd);
int flushFileBlock(Editor& ed);
int closeFileWrite(Editor& ed, unsigned flags, Buffer* bp);
int writeBufferFile(Editor& ed, const std::string* name, unsigned flags, Buffer& bp);
int copyFile(Editor& ed, const std::string& from, const std::string* to, unsigned flags, int attributes);


// Follows a chain of symbolic links from name to the name it ends at (which
// may not exist); 0, or the system error (ELOOP for a loop).
int resolveLinks(Editor& ed, const std::string& name, std::string& out);

// Whether the last transfer created a file that did not exist.
bool lastWriteMadeNewFile(Editor& ed);
// The system error of the last failed transfer step (0 when none).
int lastTransferErrno(Editor& ed);
// The bytes the last read took from its file.
int64_t lastReadSize(Editor& ed);

}  // namespace jo
