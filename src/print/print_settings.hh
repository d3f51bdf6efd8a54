// The settings a print driver leaves under "/print": page geometry, device
// strings, the character filter and the attribute slots, read afresh by
// every print command.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace jo {

struct Editor;

inline constexpr int PRINT_HEADER = 0x10;
inline constexpr int PRINT_FOOTER = 0x20;
inline constexpr int PRINT_LINE_NUMBERS = 0x40;
inline constexpr int PRINT_MARK_WRAP = 0x80;
inline constexpr int PRINT_QUIET = 0x100;

inline constexpr int PRINT_DEST_BUFFER = 0, PRINT_DEST_FILE = 2, PRINT_DEST_COMMAND = 3;

// A string setting that is missing is none, which writes nothing.
using PrintString = std::optional<std::string>;

// One half of an attribute slot: what switches one attribute on or off.
struct AttributeHalf {
  PrintString text;
  int length = 0;     // -1: a colour template
  uint32_t mask = 0;  // the bits of a print scheme entry it stands for
};

struct AttributeSlot {
  AttributeHalf start, end;
};

struct PrintSettings {
  int flags = 0;
  PrintString header, footer;
  int pageX = 0, pageY = 0, port = 0, rows = 0, cols = 0;
  PrintString buffer, file;
  int strip = 0;
  PrintString device, eof, eol, eop, sof, sol, sop, bgColor;
  int paperX = 0, paperY = 0;
  PrintString commandLine;
  int mtop = 0, mbottom = 0, mleft = 0, mright = 0;
  PrintString scont, econt, hsep, vsep;
  int wsep = 0;
  PrintString xsep;

  int dest = PRINT_DEST_BUFFER;
  std::array<PrintString, 256> filter;
  std::array<AttributeSlot, 7> slots;
  int slotCount = 0;
  int headerLines = 0, footerLines = 0;
  int numberWidth = 0;  // the line-number field, 0 without line numbers

  bool quiet() const { return flags & PRINT_QUIET; }
};

// Runs the driver and reads what it left; the result of the command on
// failure (after the message), else 1 with the settings filled in.
// numberWidth is the width the job's line numbers need.
int printSetup(Editor& ed, int numberWidth, PrintSettings& out);

}  // namespace jo
