// An open dialog: the active items placed on the screen, the current item,
// and where it hangs from (the item of the dialog that opened it).
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace jo {

struct Editor;
struct Frame;
struct OsdDialog;
struct OsdItem;

struct OsdPlace {
  int item = 0;                                // index into its dialog's items
  int col = 0, row = 0, width = 0, depth = 0;  // inside the dialog's content
  int dialog = 0;                              // identity of the dialog the item is in
  // An embedded child: the place draws the child's border and title, and
  // the child's own items follow it as places of their own.
  bool pane = false;
  int paneIdentity = -1;
  int parentPane = -1;  // the pane's place this place is inside, or -1
  int box = -1;         // the scroll box (a pane's place) that clips this place, or -1
  // For a scroll box: the first content row shown, where the shown rows
  // start in the dialog's content, and how many there are.
  int boxScroll = 0, boxTop = 0, boxDepth = 0, boxContent = 0;
};

struct OsdPopup {
  int identity = 0;
  uint32_t flags = 0;
  bool menuLine = false;                    // the main menu drawn as the frame's top row
  bool controlled = false;                  // run by its control command
  int parent = -1;                          // index of the opening popup in the open stack
  int parentPlace = -1;                     // the place of the item that opened it
  int x = 0, y = 0, width = 0, height = 0;  // on the screen, border included
  int laidWidth = -1, laidHeight = -1;      // the size its resize command last saw
  int contentDepth = 0, contentWidth = 0;   // rows and columns of items before scrolling
  int scroll = 0, hscroll = 0;              // first content row and column shown
  std::vector<OsdPlace> places;
  int current = -1;                                          // place index
  int followed = -1, followedWidth = 0, followedHeight = 0;  // what the view was last moved for
  int cycle = -1;                                            // after a failed layout: the dialog found inside itself,
  int missing = -1;                                          // or the undefined dialog a pane names
  // Kept across layouts: the notebook page shown (page item number by
  // notebook identity) and the first row shown in each scroll box.
  std::map<int, int> pages;
  std::map<int, int> boxScrolls;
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
int contentColumns(const OsdPopup& p);
// Keeps the current item in view.
void scrollToCurrent(OsdPopup& p);
// Whether a place is inside the rows its scroll box shows.
bool placeShown(const OsdPopup& p, int place);
// The place under a screen cell, or -1.
int placeAt(const OsdPopup& p, int row, int col);
bool selectable(const OsdItem& it);
// The dialog of the item at a place; the place's item (null when gone).
OsdDialog* placeDialog(Editor& ed, const OsdPopup& p, int place);
// The dialog a child item shows as a pane inside itself, or -1.
int paneOf(const OsdItem& it);
// The cells an item takes on the menu line.
int menuItemWidth(const OsdItem& it);

}  // namespace jo
