// Files that are not plain files. FIFOs, sockets and devices are never read
// or written as text: opening one can block, and reading one may never end.
#pragma once

#include <sys/types.h>

#include <string_view>

namespace jo {

struct Editor;

// What such a file is, for messages ("a FIFO"); null for regular files and
// directories.
const char* specialFileKind(mode_t mode);
// Reports that the file is not one to edit; the failure result.
int refuseSpecialFile(Editor& ed, std::string_view name, mode_t mode);
// As above for a name, found out again; the failure result.
int refuseSpecialFile(Editor& ed, std::string_view name);

}  // namespace jo
