// Reordering a run of whole lines: sorting, transposing and undoing either.
#pragma once

#include <cstdint>
#include <span>

namespace jo {

struct Editor;
struct Line;
struct Window;

// Puts the lines first (number firstNo) onwards in a new order: the line
// that goes to place i of the run is the one that was at place order[i].
// Positions inside the run stay on their lines, or with keepPlaces keep
// their line numbers (undo puts lines back under the positions). The undo
// record is kept, and 1 returned; 0 when order is not a permutation of a run
// inside the buffer.
int permuteLines(Editor& ed, Window& w, Line* first, int32_t firstNo, std::span<const int32_t> order,
                 bool keepPlaces = false);

}  // namespace jo
