// The bits of $system: what each one switches.
#pragma once

#include <cstdint>

namespace jo::sysbit {

inline constexpr uint32_t kColors = 0x0e;                 // any of these: the terminal shows colours
inline constexpr uint32_t kFonts = 0x10;                  // the terminal shows the font flags
inline constexpr uint32_t kOneBackup = 0x400;             // $kept-versions stays 0
inline constexpr uint32_t kTabIndents = 0x1000;           // tab indents the line by its rules
inline constexpr uint32_t kAltHotKeys = 0x2000;           // alt letters reach the dialog hot-keys
inline constexpr uint32_t kAltAsEsc = 0x4000;             // an unbound A-x runs esc x
inline constexpr uint32_t kKeepUndo = 0x8000;             // saving keeps the undo history
inline constexpr uint32_t kVisibleWhite = 0x80000;        // tabs, line ends and spaces are drawn
inline constexpr uint32_t kHiddenBackups = 0x100000;      // backups are dot-files
inline constexpr uint32_t kTabIndentsAtStart = 0x200000;  // tab at offset 0 indents the line
// What a write to $system may change.
inline constexpr uint32_t kWritable = 0x78f020;

}  // namespace jo::sysbit
