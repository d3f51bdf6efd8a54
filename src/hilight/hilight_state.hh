// The editor's hilighting state: the hilight tables and the indentation-rule
// tables, and a generation that changes whenever a table does.
#pragma once

#include <cstdint>

#include "hilight/hilight_table.hh"

namespace jo {

struct HilightState {
  HilightTables tables;
  HilightTables indentTables;
  uint32_t generation = 1;
  mutable uint64_t linesScanned = 0;  // every line scan, for tests and benchmarks
};

}  // namespace jo
