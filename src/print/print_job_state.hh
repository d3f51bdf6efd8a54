// What one print command works with from its driver to its clean-up.
#pragma once

#include <cstdint>
#include <ctime>
#include <deque>
#include <optional>
#include <string>

#include "core/hl_state.hh"
#include "print/print_settings.hh"

namespace jo {

struct Buffer;
struct Editor;
class PrintOutput;

// One piece of a source line, composed: line number, attribute strings and
// characters.
struct PrintLine {
  std::string text;
  bool first = false;  // the first piece of its source line
};

struct PrintJob {
  Editor& ed;
  PrintSettings s;
  Buffer& bp;
  std::tm time{};
  int page = 0;
  int32_t lineCounter = 0;
  std::deque<PrintLine> waiting;
  int linesPerPage = 0;
  uint16_t baseScheme = 0;
  std::optional<uint16_t> lastScheme;
  bool hilighted = false;
  HlState carry{};
  PrintOutput* out = nullptr;
};

}  // namespace jo
