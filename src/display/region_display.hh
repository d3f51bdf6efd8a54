// The shown region: its ordered ends and the region marks of window rows.
#pragma once

namespace jo {

struct Editor;
struct Window;

// Recomputes the region marks of the window's rows (rows that change get
// redrawn); removes them when the region is not shown in this window.
void updateRegionMarks(Editor& ed, Window& wp);

}  // namespace jo
