// What the print commands say.
#pragma once

namespace jo::printmsg {

// Holds the message texts of the print commands as printf-style formats, so the arguments at each
// mlWrite call must match the conversions in number, order and type.
inline constexpr const char* kNotSetup = "[Printer driver not setup]";
inline constexpr const char* kReadRegistry = "[Printer read the registry ...]";
// Takes four ints, the paper size first and the page requirements second.
inline constexpr const char* kBadPaper = "Invalid paper size %d x %d. Page requirements %d x %d";
inline constexpr const char* kCannotPrintBuffer = "[Cannot print \"%s\" buffer]";
inline constexpr const char* kNoPrintBuffer = "[Failed to create print buffer]";
inline constexpr const char* kNoSpoolFile = "Unable to open printer spool file %s";
inline constexpr const char* kNoCommandLine = "No command line specified. Print file %s";
inline constexpr const char* kPrintFailed = "[Failed to print file %s]";
inline constexpr const char* kPrintFailedWhy = "[Failed to print file %s: %s]";
// The spool path comes first and the program name second; both are strings, so swapping them would
// go unnoticed by the compiler.
inline constexpr const char* kNoPrintProgram = "[Failed to print file %s: %s not found]";
inline constexpr const char* kCannotWriteSpool = "[Cannot write printer spool file %s]";
inline constexpr const char* kPrintingPage = "Printing page %d ..";
inline constexpr const char* kDone = "Printing - Done. %d page(s).";
inline constexpr const char* kAborted = "[Aborted]";
inline constexpr const char* kNoMark = "No mark set in this window";

}  // namespace jo::printmsg
