// Selector tables: rule tables whose switch tokens, found in the lines above
// a line, say which table is in force at that line.
#pragma once

#include <cstdint>

namespace jo {

struct Editor;
struct Buffer;
struct Line;

// The table named by the nearest switch token above line (at most the
// selector table's line count up); -1 when none names one.
int selectedTable(const Editor& ed, const Buffer& bp, uint8_t selector, const Line* line);

}  // namespace jo
