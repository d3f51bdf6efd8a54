// Text-store state shared by all buffers: the kill ring, the undo position
// and the goal column of line motion.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace jo {

struct Buffer;
struct UndoRecord;

// One kill-ring entry: the blocks of text in the order they were killed.
struct KillEntry {
  std::vector<std::string> blocks;
  size_t size() const {
    size_t n = 0;
    for (const std::string& b : blocks) n += b.size();
    return n;
  }
};

inline constexpr int kKillRingSize = 16;

struct TextState {
  TextState() = default;
  ~TextState();
  TextState(const TextState&) = delete;
  TextState& operator=(const TextState&) = delete;

  std::list<KillEntry> killRing;  // newest first
  KillEntry* filling = nullptr;   // the entry kills append to
  const KillEntry* reyankPos = nullptr;
  // Counts every block a kill or copy adds, so the system clipboard knows
  // when the newest entry has changed.
  uint64_t killChanges = 0;

  // Where consecutive undo commands continue.
  Buffer* undoBuffer = nullptr;
  UndoRecord* undoPos = nullptr;
  int32_t undoCharsLeft = 0;
  int32_t undoProgress = 0;  // offset, or position index of a replace-all record

  // Every undo record of every buffer, so none outlives the editor.
  UndoRecord* allUndo = nullptr;

  int32_t goalColumn = 0;
};

}  // namespace jo
