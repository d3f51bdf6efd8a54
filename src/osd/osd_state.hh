// The editor's dialogs: definitions, the main menu and the open stack.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "input/bindings.hh"
#include "osd/osd_dialog.hh"

namespace jo {

struct OsdPopup;

struct OsdState {
  OsdState();
  ~OsdState();
  std::map<int, OsdDialog> dialogs;  // sorted by identity
  int mainMenu = -1;                 // identity of the dialog with M
  bool menuShown = false;
  int menuCurrent = -1;  // the menu line's highlighted item while it is driven
  // The open dialogs, outermost first, while one runs.
  std::vector<std::unique_ptr<OsdPopup>> open;
  int depth = 0;  // nested osd runs
  // The entry field whose command is editing it in place, and where the
  // cursor stands in it on the screen (row -1: not drawn).
  int entryDialog = -1, entryItem = 0;
  int entryRow = -1, entryCol = 0;
  bool refreshing = false;  // check items are asking their commands for their state
  bool reopening = false;   // osd -2/-3 is running an open command
  // What the key lookup hands back for a menu hot key.
  mutable KeyBinding hotBinding;
};

}  // namespace jo
