// The per-buffer cache of the hilight state at the start of each line. An
// edit keeps the states above it; below it they are re-scanned only until the
// carried state meets the one recorded before the edit.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "hilight/hilight_scan.hh"

namespace jo {

struct Editor;
struct Buffer;
struct Line;

// Far from every known state the table's look-back starts the cache again
// at a base line, which is then taken to start in the table's own state.
struct HilightCache {
  std::vector<HlState> start;  // start[i]: the state line base + i starts with
  int32_t base = 0;
  int32_t valid = 0;       // start[0, valid) are known right
  int32_t suspectTo = -1;  // old states up to here cannot confirm a match
  int32_t linesSeen = 0;
  uint32_t generation = 0;
  uint64_t seen = 0;  // the buffer's change log read up to here
  uint8_t table = 0;
};

// Old lines [first, last] are now lines [first, last + delta]. The cache
// reads the buffer's change log itself; this is for what the display sees.
void noteTextChange(Buffer& bp, int32_t first, int32_t last, int32_t delta);

// The hilight context of a buffer; empty when it has no hilighting.
std::optional<HlContext> hilightContext(const Editor& ed, const Buffer& bp);
// Scans a line and counts it.
HlState scanCounted(const Editor& ed, const HlContext& cx, const Line* lp, HlState start, std::vector<HlRun>* runs);
// The state line no (lp) starts with, from the cache, by scanning on from the
// last known line, or (far from it or above the base) by the table's look-back.
HlState lineStartState(const Editor& ed, Buffer& bp, const Line* lp, int32_t no);
// The state line no starts with when the cache knows it without scanning.
bool knownStartState(const Editor& ed, const Buffer& bp, int32_t no, HlState& out);
// Records that line no, scanned from its cached start state, ends in end.
void noteLineScanned(const Editor& ed, Buffer& bp, int32_t no, HlState end);

}  // namespace jo
