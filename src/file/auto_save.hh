// Auto-save files: scheduling, writing on timer 0, and removal after a save.
#pragma once

#include <cstdint>

#include "core/file_service.hh"

namespace jo {

struct Editor;
struct Buffer;

// Writes the buffer's auto-save file now; 1 on success.
int autoSaveBuffer(Editor& ed, Buffer& bp);

// What timer 0 runs when it expires: saves every buffer that is due and
// returns the milliseconds until the next deadline, or -1 when none is left.
int64_t autoSaveDueBuffers(Editor& ed);

}  // namespace jo
