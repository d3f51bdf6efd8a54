// Expanding the driver's strings: escapes, the "%" codes of device strings
// and of header and footer text, and the character filter.
#pragma once

#include <string>
#include <string_view>

#include "print/print_settings.hh"

namespace jo {

struct PrintJob;

// Text mode is for header and footer lines, device mode for the device strings.
enum class PrintStringMode : uint8_t { Device, Text };

// The text with its escapes and "%" codes expanded; none gives nothing.
void expandPrintString(const PrintJob& job, const PrintString& text, PrintStringMode mode, std::string& out);
// Each character as its filter replacement, when it has one, else itself;
// returns the columns taken (a replacement counts as one).
int filterCopy(const PrintJob& job, std::string_view chars, std::string& out);

}  // namespace jo
