// Loading files into buffers.
#pragma once

#include <string_view>

namespace jo {

struct Editor;
struct Buffer;

struct FileLoad {
  bool binary = false, crypt = false, rbin = false;
  int line = 0, column = 0;  // target position, applied when first shown
  bool hasColumn = false;
};

// Finds or makes the buffer for a file as find-file does; the number of
// buffers it made (0 when none).
int loadFileArgument(Editor& ed, std::string_view name, const FileLoad& how);
// Reads standard input into *stdin*.
int loadStandardInput(Editor& ed, const FileLoad& how);

}  // namespace jo
