// Saving buffers: the checks before a write, and what a successful write
// changes in the buffer.
#pragma once

#include <string>

namespace jo {

struct Editor;
struct Buffer;

// Writes bp to name (null: standard output) and marks it unchanged on success.
int writeOutBuffer(Editor& ed, Buffer& bp, unsigned flags, const std::string* name);
// save-buffer's checks (n's bits), then writeOutBuffer.
int saveBufferChecked(Editor& ed, Buffer& bp, int n);

}  // namespace jo
