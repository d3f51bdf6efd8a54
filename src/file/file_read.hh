// Loading files into buffers: reading, inserting and finding files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/file_service.hh"

namespace jo {

struct Editor;
struct Buffer;

struct FileLoad {
  bool binary = false, crypt = false, rbin = false;
  int line = 0, column = 0;  // target position, applied when first shown
  bool hasColumn = false;
};

// find-file's argument bits.
inline constexpr int FIND_CREATE = 0x01;
inline constexpr int FIND_BINARY = 0x02;
inline constexpr int FIND_CRYPT = 0x04;
inline constexpr int FIND_RBIN = 0x08;
inline constexpr int FIND_NO_HOOK = 0x10;

// Finds or makes the buffer for a file as find-file does; the number of
// buffers it made (0 when none).
int loadFileArgument(Editor& ed, std::string_view name, const FileLoad& how);
// Makes *stdin*, to be read from standard input when first shown.
int loadStandardInput(Editor& ed, const FileLoad& how);

// Finds the file(s) named (wildcards in the last component) into buffers
// stamped with the current history counter; the number found, or -1 after
// a refusal was reported (a FIFO or a device).
int findFiles(Editor& ed, const std::string& canonicalName, int n, const FileLoad& how);
// The first buffer carrying the current history stamp, or null.
Buffer* lastFoundBuffer(Editor& ed);

int insertFileIntoBuffer(Editor& ed, Buffer& bp, const std::string& name, unsigned flags, int64_t offset,
                         int64_t length);

}  // namespace jo
