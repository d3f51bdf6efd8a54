// Editor-wide execution state: the keys and commands being run, the
// last-command flags, the command count and the region display.
#pragma once

#include <cstdint>

#include "platform/key_code.hh"

namespace jo {

struct Buffer;

// Numeric arguments stay within this, where they are read, so that a
// command may negate one without overflow.
inline constexpr int32_t kMaxArgument = 2147483647;
inline int clampArgument(int64_t n) {
  return n > kMaxArgument ? kMaxArgument : n < -kMaxArgument ? -kMaxArgument : static_cast<int>(n);
}

// Last-command flags.
inline constexpr uint32_t CFLAG_LINE_MOTION = 0x01;
inline constexpr uint32_t CFLAG_KILL = 0x02;
inline constexpr uint32_t CFLAG_YANK = 0x04;
inline constexpr uint32_t CFLAG_REYANK = 0x08;
inline constexpr uint32_t CFLAG_UNDO = 0x10;

enum class KbdMacroState : uint8_t { Stopped, Playing, Recording, Idle };

// Region display state bits.
inline constexpr uint16_t REGION_SHOWN = 0x01;
inline constexpr uint16_t REGION_DEFINED = 0x02;
inline constexpr uint16_t REGION_KEPT = 0x04;
inline constexpr uint16_t REGION_MOVED = 0x08;
inline constexpr uint16_t REGION_EMPTY = 0x10;

struct RegionDisplay {
  uint16_t state = 0;
  Buffer* buffer = nullptr;
  int32_t dotLineNo = 0, markLineNo = 0;
  uint16_t dotOffset = 0, markOffset = 0;
};

struct ExecState {
  KeyCode thisKey, lastKey, previousKeyCode;
  int32_t thisCommand = -1, lastCommand = -1;
  uint32_t thisFlag = 0, lastFlag = 0;
  uint32_t commandCount = 0;
  KbdMacroState kbdMacro = KbdMacroState::Stopped;
  int nesting = 0;
  RegionDisplay region;
  int showRegion = 1;  // $show-region; 0 switches the region display off
  int status = 1;      // $status
  bool abortPending = false;  // the abort key was pressed while a command ran
  int macroRunning = 0;       // depth of executing macros (0: none)
};

}  // namespace jo
