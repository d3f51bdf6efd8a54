// The kill ring: up to 16 entries of killed text, newest first.
#pragma once

#include <string>

namespace jo {

struct Editor;
struct KillEntry;

// Begins a new entry, dropping the oldest when the ring is full.
void startKill(Editor& ed);
// A new block at the end of the entry being filled, for the caller to fill.
std::string* killBlock(Editor& ed);
// Starts an entry unless this or the previous command killed; marks this one as a kill.
void killDecision(Editor& ed);
// Inserts the entry's text at the dot; the characters inserted, or, after
// "[Protected Line!]" or a failed insertion, -(characters inserted + 1).
int insertKillEntry(Editor& ed, const KillEntry& entry);

}  // namespace jo
