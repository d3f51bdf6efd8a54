// The menu line: shown in the frame's top row, its windows moved down one.
#include "osd/osd_menu.hh"

#include <cctype>

#include "core/editor.hh"
#include "core/system_bits.hh"
#include "display/display_state.hh"
#include "display/windows.hh"
#include "input/input_state.hh"
#include "osd/osd_popup.hh"
#include "osd/osd_state.hh"

namespace jo {
namespace {


// Frames already at the wanted row are skipped, so a repeated call does not retile them, but the
// screen is still marked for a full redraw.
void placeWindows(Editor& ed, int top) {
  for (Frame* fr = ed.frames; fr; fr = fr->next) {
    if (fr->view.topRow == top) continue;
    fr->view.topRow = static_cast<uint16_t>(top);
    retile(ed, *fr, 1);
  }
  ed.display.garbage = true;
}

const KeyBinding* openOn(const Editor& ed, int item) {
  int id = commandIndex(CommandId::osd);
  if (id < 0) return nullptr;
  // The dialog identity goes in the low 16 bits and the item number above them: menu 3, item 2
  // gives 0x20003. The callers check through mainDialog that the menu is not negative, since a
  // sign would spill into the item bits.
  uint32_t arg = static_cast<uint32_t>(ed.osd.mainMenu) | (static_cast<uint32_t>(item) << 16);
  ed.osd.hotBinding = KeyBinding{KeyCode(0), id, kBindingHasArg + arg};
  // The pointer is to the one shared slot, so the next hot key or click overwrites what it shows.
  return &ed.osd.hotBinding;
}

const OsdDialog* mainDialog(const Editor& ed) {
  if (!ed.osd.menuShown || ed.osd.mainMenu < 0) return nullptr;
  auto it = ed.osd.dialogs.find(ed.osd.mainMenu);
  return it == ed.osd.dialogs.end() ? nullptr : &it->second;
}

}  // namespace

void showMenuLine(Editor& ed, bool show) {
  show = show && ed.osd.mainMenu >= 0 && ed.osd.dialogs.count(ed.osd.mainMenu);
  ed.osd.menuShown = show;
  placeWindows(ed, show ? 1 : 0);
}

void removeMainMenu(Editor& ed) {
  auto it = ed.osd.dialogs.find(ed.osd.mainMenu);
  if (it != ed.osd.dialogs.end()) it->second.flags &= ~OSD_MAIN;
  ed.osd.mainMenu = -1;
  showMenuLine(ed, false);
}

void osdLayoutChanged(Editor& ed) {
  // The main menu's dialog may have been deleted while its line was shown; the windows then get
  // the top row back.
  if (ed.osd.menuShown && !ed.osd.dialogs.count(ed.osd.mainMenu)) showMenuLine(ed, false);
  ed.display.garbage = true;
}

const KeyBinding* osdMenuHotKey(const Editor& ed, KeyCode k) {
  if (!(ed.settings.system & sysbit::kAltHotKeys) || k.isSpecial() || !(k.v & KeyCode::kAlt) || k.prefix())
    return nullptr;
  const OsdDialog* d = mainDialog(ed);
  if (!d) return nullptr;
  const uint8_t c = k.low();
  // An exact match anywhere in the menu beats one that ignores case: with items f and F, alt-F
  // opens F even if f comes first.
  for (int pass = 0; pass < 2; ++pass)
    for (const OsdItem& it : d->items) {
      if ((it.flags & OSDI_DISABLED) || !it.hotKey) continue;
      bool hit = pass == 0 ? it.hotKey == c : std::tolower(it.hotKey) == std::tolower(c);
      if (hit) return openOn(ed, it.number);
    }
  return nullptr;
}

const KeyBinding* osdMenuClick(const Editor& ed, KeyCode k) {
  if (k.withoutPrefix().v != key::mousePick(1).v || ed.input.mouseY != 0) return nullptr;
  const OsdDialog* d = mainDialog(ed);
  if (!d || !ed.curFrame || ed.curFrame->view.topRow != 1) return nullptr;
  int col = 0;
  for (const OsdItem& it : d->items) {
    // Disabled items take up no columns here. With widths 6 and 8, the items answer to columns 0-5
    // and 6-13.
    if (it.flags & OSDI_DISABLED) continue;
    int w = menuItemWidth(it);
    if (ed.input.mouseX >= col && ed.input.mouseX < col + w) return openOn(ed, it.number);
    col += w;
  }
  // Past the last item the menu still opens; item 0 names no start item, so openPopup picks the
  // dialog's initial or first selectable one.
  return openOn(ed, 0);
}

}  // namespace jo
