// One print job: the driver, the paper check, the destination, the pages,
// and the print command that may take the spool file.
#pragma once

#include <cstdint>

namespace jo {

struct Editor;
struct Line;
struct Window;

// Prints count lines of the window's buffer from first (line number
// firstNo) up to end. With n < 0 only the geometry is worked out and written
// back under "/print".
int printJob(Editor& ed, Window& wp, int32_t firstNo, int32_t count, const Line* first, const Line* end, int n);

}  // namespace jo
