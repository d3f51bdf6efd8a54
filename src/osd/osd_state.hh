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
  // What the key lookup hands back for a menu hot key.
  mutable KeyBinding hotBinding;
};

}  // namespace jo
