// Prompt history lists.
#include "input/history.hh"

#include <algorithm>

#include "core/editor.hh"
#include "display/display_state.hh"

namespace jo {

// Keeps prompt answers in one list per kind of prompt. The flags are tested from the lowest up, so
// 0x01 wins over 0x04.
HistoryKind historyKindOf(unsigned flags) {
  if (flags & 0x01) return HistoryKind::Buffer;
  if (flags & 0x02) return HistoryKind::Command;
  if (flags & 0x04) return HistoryKind::File;
  if (flags & 0x08) return HistoryKind::Search;
  return HistoryKind::General;
}

const std::vector<std::string>& historyList(const Editor& ed, HistoryKind kind) {
  return ed.display.history[static_cast<int>(kind)];
}

void historyAdd(Editor& ed, HistoryKind kind, std::string_view answer) {
  auto& list = ed.display.history[static_cast<int>(kind)];
  auto it = std::find(list.begin(), list.end(), answer);
  // Removing the old copy first keeps the list free of duplicates, so a repeated answer pushes no
  // other one out.
  if (it != list.end()) list.erase(it);
  list.insert(list.begin(), std::string(answer));
  if (static_cast<int>(list.size()) > kHistorySize) list.resize(kHistorySize);
}

}  // namespace jo
