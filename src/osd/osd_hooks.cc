// The commands dialogs run on their own while they are shown.
#include "osd/osd_hooks.hh"

#include <algorithm>
#include <utility>

#include "core/editor.hh"
#include "core/loop.hh"
#include "osd/osd_popup.hh"
#include "osd/osd_state.hh"
#include "macro/macro_state.hh"

namespace jo {
namespace {

// Appends each enabled pane's dialog to seen before going into it: if 1 holds panes 2 and 3, and 2
// holds 4, seen {1} becomes 1, 2, 4, 3. A dialog already in seen is skipped, which also ends the
// recursion when panes contain each other.
void collectPanes(Editor& ed, int identity, std::vector<int>& seen) {
  auto found = ed.osd.dialogs.find(identity);
  if (found == ed.osd.dialogs.end()) return;
  for (const OsdItem& it : found->second.items) {
    int child = paneOf(it);
    if (child < 0 || (it.flags & OSDI_DISABLED) || std::count(seen.begin(), seen.end(), child)) continue;
    seen.push_back(child);
    collectPanes(ed, child, seen);
  }
}

}  // namespace

int runPaneOpenCommands(Editor& ed, int identity) {
  std::vector<int> panes{identity};
  // The list is complete before a command runs, so no command can change the items while they are
  // walked.
  collectPanes(ed, identity, panes);
  // Starts at 1 because entry 0 is the dialog itself, whose own open command is not run here.
  for (size_t i = 1; i < panes.size(); ++i) {
    auto found = ed.osd.dialogs.find(panes[i]);
    if (found == ed.osd.dialogs.end() || found->second.openCommand < 0) continue;
    int r = executeCommand(ed, found->second.openCommand, 0, 1);
    if (r <= 0) return r;
  }
  return 1;
}

void refreshCheckItems(Editor& ed) {
  OsdState& os = ed.osd;
  // A check command that leads back here returns at once instead of starting a nested refresh.
  if (os.refreshing) return;
  os.refreshing = true;
  // By identity and number: a refresh may redefine any item.
  std::vector<std::pair<int, int>> checks;
  for (const auto& p : os.open)
    for (int i = 0; i < static_cast<int>(p->places.size()); ++i)
      if (const OsdItem* it = placeItem(ed, *p, i); it && (it->flags & OSDI_CHECK) && it->commandId >= 0)
        checks.emplace_back(p->places[i].dialog, it->number);
  for (auto [identity, number] : checks) {
    // Looked up afresh, as an earlier command may have removed the dialog or item.
    auto found = os.dialogs.find(identity);
    const OsdItem* it = found == os.dialogs.end() ? nullptr : found->second.item(number);
    if (!it || !(it->flags & OSDI_CHECK) || it->commandId < 0) continue;
    ed.macro.result = osdBareText(*it);
    (void)executeCommand(ed, it->commandId, 1, 0);
  }
  os.refreshing = false;
}

bool runResizeCommands(Editor& ed, size_t base) {
  bool ran = false;
  for (size_t i = base; i < ed.osd.open.size(); ++i) {
    OsdPopup& p = *ed.osd.open[i];
    // A negative laidWidth means there is no earlier size to compare, so this pass only records
    // one.
    const bool changed = p.laidWidth >= 0 && (p.laidWidth != p.width || p.laidHeight != p.height);
    // Stored before the command runs: going from 40 to 50 columns triggers it once, and p is not
    // used afterwards.
    p.laidWidth = p.width, p.laidHeight = p.height;
    const OsdDialog* d = popupDialog(ed, p);
    if (!changed || !d || !(d->flags & OSD_RESIZE) || d->resizeCommand < 0) continue;
    (void)executeCommand(ed, d->resizeCommand, 0, 1);
    ran = true;
    if (i >= ed.osd.open.size()) break;  // the command closed dialogs
  }
  return ran;
}

}  // namespace jo
