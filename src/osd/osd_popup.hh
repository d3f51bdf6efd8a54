// An open dialog: the active items placed on the screen, the current item,
// and where it hangs from (the item of the dialog that opened it).
#pragma once

#include <cstdint>
#include <vector>

namespace jo {

struct Editor;
struct Frame;
struct OsdDialog;
struct OsdItem;

struct OsdPlace {
  int item = 0;                                // index into the dialog's items
  int col = 0, row = 0, width = 0, depth = 0;  // inside the dialog's content
};

struct OsdPopup {
  int identity = 0;
  uint32_t flags = 0;
  bool menuLine = false;                    // the main menu drawn as the frame's top row
  int parent = -1;                          // index of the opening popup in the open stack
  int parentPlace = -1;                     // the place of the item that opened it
  int x = 0, y = 0, width = 0, height = 0;  // on the screen, border included
  int contentDepth = 0;                     // rows of items before scrolling
  int scroll = 0;                           // first content row shown
  std::vector<OsdPlace> places;
  int current = -1;  // place index
};

// The definition behind a popup (null once deleted).
OsdDialog* popupDialog(Editor& ed, const OsdPopup& p);
const OsdItem* placeItem(Editor& ed, const OsdPopup& p, int place);
// Places the active items and works out size and position; false when the
// dialog has none (or is gone).
bool layoutPopup(Editor& ed, OsdPopup& p);
// The content rectangle: the rows and columns inside border and title.
int contentLeft(const OsdPopup& p);
int contentTop(const OsdPopup& p);
int contentRows(const OsdPopup& p);
// Keeps the current item in view.
void scrollToCurrent(OsdPopup& p);
// The place under a screen cell, or -1.
int placeAt(const OsdPopup& p, int row, int col);
bool selectable(const OsdItem& it);
// The cells an item takes on the menu line.
int menuItemWidth(const OsdItem& it);

}  // namespace jo
