// What the key loop of a running dialog shares between opening and
// executing items (osd_run.cc) and what the keys and the mouse do
// (osd_keys.cc).
#pragma once

#include <cstddef>

#include "platform/key_code.hh"
#include "osd/osd_dialog.hh"

namespace jo {
struct Editor;
struct OsdPopup;

namespace osdloop {

enum class Step { Continue, Leave, Execute, Fail };

struct Run {
  Editor& ed;
  int callerF, callerN;
  size_t base;            // the open dialogs below this run's own
  OsdItem chosen;         // the item to run once the dialogs close
  int chosenDialog = -1;  // its dialog
  int result = 1;
};

OsdPopup& top(Editor& ed);
// The dialog a menu item opens with osd, as a sub-menu; -1 when none (a
// child item's dialog is a pane, shown inside the item).
int childOf(Editor& ed, const OsdItem& it);
// The first selectable place from place from on, going by step (wrapping).
int firstSelectable(Editor& ed, const OsdPopup& p, int from, int step);
void closeTop(Editor& ed);
void closeAbove(Editor& ed, size_t keep);
// The item at place of the top dialog was asked for (newline, space, a click).
Step chooseItem(Run& run, int place, bool byKey);
// Closes the top dialog, or leaves when it is this run's own.
Step leaveLevel(Run& run);
// What a key does in the top dialog.
Step dispatch(Run& run, KeyCode k);

}  // namespace osdloop
}  // namespace jo
