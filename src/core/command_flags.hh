// The bits of a built-in command's flags byte: what the region display does
// after the command has run.
#pragma once

#include <cstdint>

namespace jo::cmdflag {

inline constexpr uint8_t kNone = 0x00;
inline constexpr uint8_t kSetsRegion = 0x01;       // the region display starts on the current buffer
inline constexpr uint8_t kEndsRegion = 0x02;       // a shown region is no longer shown
inline constexpr uint8_t kChangesText = 0x04;      // the region display is switched off entirely
inline constexpr uint8_t kMovesDot = 0x08;         // a changed dot redraws the region
inline constexpr uint8_t kMovesMark = 0x10;        // a changed mark redraws the region
inline constexpr uint8_t kInsertsRegion = 0x20;    // the inserted text is left as the region
inline constexpr uint8_t kEndsLooseRegion = 0x40;  // a defined but not kept region stops showing
inline constexpr uint8_t kAlways = 0x80;           // the bookkeeping runs even after a failure
inline constexpr uint8_t kTransparent = 0xff;      // the whole byte: last-command flags are left alone

}  // namespace jo::cmdflag
