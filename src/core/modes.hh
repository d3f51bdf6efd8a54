// The 37 buffer modes: numbers, names, letters, and the 5-byte mode set.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jo {

enum class Mode : uint8_t {
  Auto, Autosv, Backup, Binary, Crlf, Crypt, Ctrlz, Del, Dir, Edit,
  Exact, Fence, Hide, Indent, Justify, Lock, Magic, Nact, Narrow, Over,
  Pipe, Quiet, Rbin, Save, Tab, Time, Undo,
  Usr1, Usr2, Usr3, Usr4, Usr5, Usr6, Usr7, Usr8,
  View, Wrap,
};
inline constexpr int kModeCount = 37;

struct ModeInfo {
  std::string_view name;
  char letter;
  bool onAtStart;
  bool shown;
};
extern const std::array<ModeInfo, kModeCount> kModes;

// Mode n is bit (n mod 8) of byte (n div 8).
class ModeSet {
 public:
  bool has(Mode m) const { return (bytes_[index(m) >> 3] >> (index(m) & 7)) & 1; }
  void set(Mode m, bool on = true) {
    uint8_t bit = static_cast<uint8_t>(1u << (index(m) & 7));
    if (on) bytes_[index(m) >> 3] |= bit; else bytes_[index(m) >> 3] &= static_cast<uint8_t>(~bit);
  }
  void clear(Mode m) { set(m, false); }
  void toggle(Mode m) { set(m, !has(m)); }
  bool operator==(const ModeSet&) const = default;
  std::array<uint8_t, 5>& bytes() { return bytes_; }
  const std::array<uint8_t, 5>& bytes() const { return bytes_; }

  static ModeSet atStart();

 private:
  static int index(Mode m) { return static_cast<int>(m); }
  std::array<uint8_t, 5> bytes_{};
};

// The mode whose name is given exactly, or -1.
int findMode(std::string_view name);
// The 37 mode names, for prompts that complete over modes.
std::vector<std::string> modeNameList();

}  // namespace jo
