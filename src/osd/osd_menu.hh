// The main menu: the menu line above the windows and its hot keys.
#pragma once

#include "platform/key_code.hh"

namespace jo {
struct Editor;
struct KeyBinding;
// Shows (true) or hides the menu line; showing needs a main menu.
void showMenuLine(Editor& ed, bool show);
// Forgets the main menu (its dialog stays defined) and hides the line.
void removeMainMenu(Editor& ed);
// A definition changed: open dialogs and the menu line are laid out again.
void osdLayoutChanged(Editor& ed);
// An alt-letter key no table binds, offered to the menu line: the binding
// that opens the main menu on the item with that hot key, or null.
const KeyBinding* osdMenuHotKey(const Editor& ed, KeyCode k);
// A mouse press on the menu line: the binding that opens the menu on the
// item under the mouse, or null.
const KeyBinding* osdMenuClick(const Editor& ed, KeyCode k);
}  // namespace jo
