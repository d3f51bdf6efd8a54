// Auto-save files.
#pragma once

namespace jo {

struct Editor;
struct Buffer;

// Writes the buffer's auto-save file now; 1 on success.
int autoSaveBuffer(Editor& ed, Buffer& bp);
// Removes the buffer's auto-save file, if any.
void removeAutoSaveFile(Editor& ed, Buffer& bp);

}  // namespace jo
