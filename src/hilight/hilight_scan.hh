// Scanning one line with a hilight table: the coloured runs of the line and
// the state it hands to the next line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/hl_state.hh"
#include "hilight/hilight_table.hh"

namespace jo {

struct CharTables;

// A run of the line shown in one scheme value: source offsets [begin, end),
// shown as the source characters or, when text is set, as that text.
struct HlRun {
  int begin = 0, end = 0;
  uint16_t scheme = 0;
  const std::string* text = nullptr;
  const HilightToken* token = nullptr;  // with scanTokens: the token matched here
};

struct HlContext {
  const HilightTables& tables;
  uint8_t bufferTable;
  const CharTables& chars;
  uint8_t wordMask;
};

// Scans line from state start; appends its runs when runs is given.
HlState scanLine(const HlContext& cx, std::string_view line, HlState start, std::vector<HlRun>* runs);
// As scanLine, but each matched token is a run of its own that names the
// token, as the indentation rules need.
HlState scanTokens(const HlContext& cx, std::string_view line, HlState start, std::vector<HlRun>& runs);

}  // namespace jo
