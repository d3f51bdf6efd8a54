// Auto-save files: scheduling, writing on timer 0, and removal after a save.
#pragma once

#include <cstdint>

namespace jo {

struct Editor;
struct Buffer;

// Writes the buffer's auto-save file now; 1 on success.
int autoSaveBuffer(Editor& ed, Buffer& bp);
// Removes the buffer's auto-save file, if any.
void removeAutoSaveFile(Editor& ed, Buffer& bp);

// Called when a buffer changes: gives it a deadline and arms timer 0.
void scheduleAutoSave(Editor& ed, Buffer& bp);
// What timer 0 runs when it expires: saves every buffer that is due and
// returns the next deadline (ms since start-up), or -1 to disarm.
int64_t autoSaveTimerExpired(Editor& ed);

}  // namespace jo
