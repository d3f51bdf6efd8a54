// Running out of memory: reported, never fatal.
#pragma once

namespace jo {

struct Editor;

// Says "Warning! Malloc failure" (as far as memory allows); the failure
// result.
int reportOutOfMemory(Editor& ed);

}  // namespace jo
