// File subsystem state: the search path, file hooks and auto-save bookkeeping.
#pragma once

namespace jo {

struct FileState {};

}  // namespace jo
