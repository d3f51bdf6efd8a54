// The mode table.
#include "core/modes.hh"

#include "core/build_options.hh"

namespace jo {

// POSIX files end lines with LF, so crlf and ctrlz start off; auto restores
// a file's own line ends when it is written back.
const std::array<ModeInfo, kModeCount> kModes = {{
    {"auto", 'A', true, true},     {"autosv", 'a', true, true},  {"backup", 'B', true, true},
    {"binary", 'b', false, true},  {"crlf", 'c', false, false},  {"crypt", 'Y', false, true},
    {"ctrlz", 'z', false, false},  {"del", 'd', false, false},   {"dir", 'D', false, true},
    {"edit", 'e', false, false},   {"exact", 'E', true, true},   {"fence", 'f', true, false},
    {"hide", 'H', false, false},   {"indent", 'I', false, true}, {"justify", 'J', false, true},
    {"lock", 'k', false, false},   {"magic", 'M', true, true},   {"nact", 'n', false, false},
    {"narrow", 'N', false, true},  {"over", 'O', false, true},   {"pipe", 'P', false, false},
    {"quiet", 'Q', true, false},   {"rbin", 'r', false, true},   {"save", 'S', false, false},
    {"tab", 'T', true, true},      {"time", 't', false, true},   {"undo", 'U', true, true},
    {"usr1", '1', false, true},    {"usr2", '2', false, true},   {"usr3", '3', false, true},
    {"usr4", '4', false, true},    {"usr5", '5', false, true},   {"usr6", '6', false, true},
    {"usr7", '7', false, true},    {"usr8", '8', false, true},   {"view", 'V', false, true},
    {"wrap", 'W', false, true},
}};

ModeSet ModeSet::atStart() {
  ModeSet s;
  for (int i = 0; i < kModeCount; ++i)
    if (kModes[i].onAtStart) s.set(static_cast<Mode>(i));
  // The reduced build neither auto-saves nor backs up unless asked to.
  if (kReducedBuild) {
    s.clear(Mode::Autosv);
    s.clear(Mode::Backup);
  }
  return s;
}

int findMode(std::string_view name) {
  for (int i = 0; i < kModeCount; ++i)
    if (kModes[i].name == name) return i;
  return -1;
}

std::vector<std::string> modeNameList() {
  std::vector<std::string> out;
  for (const ModeInfo& m : kModes) out.emplace_back(m.name);
  return out;
}

}  // namespace jo
