// Dialog and item definitions as the osd command builds them, kept by identity.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "input/bindings.hh"

namespace jo {

// Dialog flag letters: bit i is the i-th letter.
inline constexpr char kOsdDialogLetters[] = "baAtIcrHsSRMCNGnfioBD";
inline constexpr uint32_t OSD_BORDER = 0x1, OSD_ABS = 0x2, OSD_ALPHA = 0x4, OSD_TITLE = 0x8, OSD_INITIAL = 0x10,
                          OSD_TCENTRE = 0x20, OSD_TRIGHT = 0x40, OSD_TSCHEME = 0x80, OSD_SIZE = 0x100,
                          OSD_SCHEME = 0x200, OSD_RESIZE = 0x400, OSD_MAIN = 0x800, OSD_CONTROL = 0x1000,
                          OSD_NOTEBOOK = 0x2000, OSD_GRID = 0x4000, OSD_NONL = 0x8000, OSD_FIRSTHOT = 0x10000,
                          OSD_ICASE = 0x20000, OSD_REL = 0x40000, OSD_BUTTON3 = 0x80000, OSD_DEFAULT = 0x100000;

// Item flag letters: bit i is the i-th letter.
inline constexpr char kOsdItemLetters[] = "DdmM-CxishctbrfEBpSRHIGPzNTuO";
inline constexpr uint32_t OSDI_DISABLED = 0x1, OSDI_NODECOR = 0x2, OSDI_MENU = 0x8, OSDI_SEP = 0x10, OSDI_CHECK = 0x20,
                          OSDI_KEEP = 0x40, OSDI_LINE = 0x80, OSDI_HORIZ = 0x200, OSDI_CENTRE = 0x400, OSDI_TAB = 0x800,
                          OSDI_BOX = 0x1000, OSDI_RIGHT = 0x2000, OSDI_FILL = 0x4000, OSDI_ENTRY = 0x8000,
                          OSDI_BUTTON = 0x10000, OSDI_LABEL = 0x40000, OSDI_REDRAW = 0x80000, OSDI_SCHEME = 0x100000,
                          OSDI_CHILD = 0x200000, OSDI_GRIDSEP = 0x400000, OSDI_PAGE = 0x800000, OSDI_SIZE = 0x1000000,
                          OSDI_ENTRYN = 0x2000000, OSDI_PICKOPEN = 0x4000000, OSDI_SIGN = 0x10000000;

// The escape pair that marks the next character as the item's hot key.
inline constexpr char kOsdHotMark[] = "\x1c\x03";

struct OsdItem {
  int number = 0;
  uint32_t flags = 0;
  uint16_t scheme = 0;
  bool hasScheme = false;
  std::string text;      // cleaned; may hold the hot-key mark
  std::string command;   // a command line (flag i)
  int32_t argument = 0;  // for a child item: the child's identity
  int commandId = -1;
  int width = 0, depth = 1;
  uint8_t hotKey = 0;
  bool noText = true;
  bool argGiven = false;
  bool operator==(const OsdItem&) const = default;
};

struct OsdDialog {
  int identity = 0;
  uint32_t flags = 0;
  uint16_t scheme = 0;
  bool hasScheme = false;
  uint16_t titleScheme = 0;
  bool hasTitleScheme = false;
  std::string title;
  int openCommand = -1, controlCommand = -1, resizeCommand = -1;
  int initialItem = 0, defaultItem = 0;
  int x = 0, y = 0;
  int minWidth = -1, minDepth = -1, maxWidth = 0, maxDepth = 0;
  std::vector<OsdItem> items;  // by item number, or by text in an alpha dialog
  std::vector<KeyBinding> bindings;

  OsdItem* item(int number);
  // Keeps the items in their order after one was added or changed.
  void sortItems();
};

// The item's text without the hot-key mark and the C prefix ($result).
std::string osdBareText(const OsdItem& it);
// The text shown for an item: the hot-key mark removed, the C prefix's
// empty positions ("^") dropped.
std::string osdShownText(const OsdItem& it);
// The item's text lines (split at newlines unless the dialog has n).
std::vector<std::string> osdTextLines(const OsdItem& it, bool splitLines);

}  // namespace jo
