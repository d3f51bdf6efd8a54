// Looking up the printer colour and scheme tables.
#include "print/print_tables.hh"

#include <memory>

#include "core/editor.hh"

namespace jo {

// Keeps the printer tables on the editor: this call makes them on first use, while the two lookups
// below never do and answer 0 without them.
PrintTables& printTables(Editor& ed) {
  if (!ed.printTables) ed.printTables = std::make_shared<PrintTables>();
  return *ed.printTables;
}

uint32_t printSchemeEntry(const Editor& ed, uint16_t schemeValue) {
  // The low 12 bits hold number * 8 + variant, so shifting by 3 drops the variant: 43 is entry 5,
  // variant 3.
  const size_t n = (schemeValue & 0x0fff) >> 3;
  if (!ed.printTables || n >= ed.printTables->schemes.size()) return 0;
  return ed.printTables->schemes[n];
}

uint32_t printColor(const Editor& ed, int index) {
  if (!ed.printTables || index < 0 || static_cast<size_t>(index) >= ed.printTables->colors.size()) return 0;
  return ed.printTables->colors[index];
}

}  // namespace jo
