// The session's printer colours and the print schemes that map screen
// colour schemes to them: print-color and print-scheme fill them.
#pragma once

#include <cstdint>
#include <vector>

namespace jo {

struct Editor;

struct PrintTables {
  std::vector<uint32_t> colors;   // red << 16 | green << 8 | blue
  std::vector<uint32_t> schemes;  // foreground (bits 0-7), background (8-15), font bits (16-23)
};

// The print scheme entry of a scheme value (number * 8 + variant); 0 beyond the table.
uint32_t printSchemeEntry(const Editor& ed, uint16_t schemeValue);
// The printer colour of an index; 0 when never defined.
uint32_t printColor(const Editor& ed, int index);
// The tables, made when first wanted.
PrintTables& printTables(Editor& ed);

}  // namespace jo
