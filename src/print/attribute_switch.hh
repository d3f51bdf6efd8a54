// Switching the printer from one scheme's attributes to another's: slots
// are closed innermost first and opened again outermost first, from the
// first slot whose attribute changes.
#pragma once

#include <cstdint>
#include <string>

namespace jo {

struct PrintJob;

// Appends the strings to out (null: only records the new scheme).
void switchAttributes(PrintJob& job, uint16_t schemeValue, std::string* out);
// The text of a colour half or bg-color for a printer colour index.
std::string colorText(const PrintJob& job, const std::string& tmpl, int index);

}  // namespace jo
