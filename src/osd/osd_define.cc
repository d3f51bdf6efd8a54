// Defining, deleting and redefining dialogs and items through the osd
// command's prompts, and the main menu's show/hide/remove.
#include "osd/osd_define.hh"

#include <cstring>
#include <string>

#include "core/argument_source.hh"
#include "core/editor.hh"
#include "display/display_state.hh"
#include "display/message_line.hh"
#include "macro/macro_state.hh"
#include "macro/variables.hh"
#include "osd/osd_menu.hh"
#include "osd/osd_messages.hh"
#include "osd/osd_state.hh"
#include "search/search_state.hh"

namespace jo {
namespace {

// Prompts for a dialog or item definition and files it in ed.osd.dialogs. osdDefine reads the
// identity and item number, then goes on to the main-menu calls, the deletion, defineDialog (item
// 0) or defineItem. Flag letters are read first because they decide which prompts follow, so a
// macro line must give its arguments in the order of the code. A negative fetch result ends the
// definition; a 0 leaves the default for optional numbers but stops the command for flags, schemes
// and commands.
constexpr int kMaxText = 1024;
constexpr unsigned kPausing = ML_ERROR | ML_PAUSE;

// In a macro line an argument may be left off at its end.
bool omitted(const Editor& ed) {
  // Looks ahead from ms.pos without consuming anything. Blanks up to a ; or the end of the line
  // count as left off, so " ; note" gives true and " 5" gives false.
  const MacroState& ms = ed.macro;
  if (!ms.argFromLine) return false;
  for (size_t i = ms.pos; i < ms.line.size(); ++i) {
    char c = ms.line[i];
    if (c == ';') return true;
    if (c != ' ' && c != '\t') return false;
  }
  return true;
}

// 1 with a number, 0 when the answer is empty, -1 on abort.
int fetchNumber(Editor& ed, const char* prompt, int32_t& out, std::string* text = nullptr) {
  std::string s;
  int r = fetchArgument(ed, prompt, 0, s, kMaxText);
  if (r <= 0) return r;
  // An empty answer leaves out untouched, so the value preset by the caller stands as the default.
  if (s.empty()) return 0;
  out = macroInt(s);
  if (text) *text = s;
  return 1;
}

int fetchLetters(Editor& ed, const char* letters, uint32_t& out) {
  std::string s;
  int r = fetchArgument(ed, "Flags", 0, s, kMaxText);
  if (r < 0) return r;
  out = 0;
  for (char c : s) {
    // strchr also finds the terminating zero of letters, so a zero byte is sorted out first and
    // counts as unknown. The position gives the bit: among the dialog letters A is at 2 and t at
    // 3, so "At" gives 0x4 | 0x8 = 0xC.
    const char* at = c ? std::strchr(letters, c) : nullptr;
    if (!at) return mlWrite(ed, ML_ERROR, osdmsg::kUnknownFlag, c);
    out |= 1u << (at - letters);
  }
  return 1;
}

int fetchScheme(Editor& ed, uint16_t& out) {
  int32_t v = 0;
  int r = fetchNumber(ed, "Scheme", v);
  if (r <= 0) return r < 0 ? r : 0;
  int count = static_cast<int>(ed.display.schemes.size());
  if (v < 0 || v >= count) return mlWrite(ed, ML_ERROR, "[Invalid color-scheme index %d]", v);
  // The stored value is index * 8, which leaves room for the variants drawItem adds: index 3
  // becomes 24, and its current item is drawn with 25.
  out = static_cast<uint16_t>(v * 8);
  return 1;
}

// A command name (empty or left off: none). 1 with the id or -1 for none,
// 0 for an unknown name.
int fetchCommand(Editor& ed, const char* prompt, int& id) {
  id = -1;
  if (omitted(ed)) return 1;
  std::string name;
  int r = fetchArgument(ed, prompt, 0x02, name, kMaxText);
  if (r < 0) return r;
  if (name.empty()) return 1;
  id = find_command(ed, name, false);
  return id < 0 ? 0 : 1;
}

// Non-printable characters show as "."; the hot-key mark and newlines stay.
std::string cleanText(const Editor& ed, const std::string& raw) {
  std::string out;
  for (size_t i = 0; i < raw.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(raw[i]);
    // An escape takes the next byte with it, so the second byte is never tested as a character of
    // its own. Pairs not named below vanish from the text; a lone 0x1C at the very end falls
    // through to the display test.
    if (c == 0x1c && i + 1 < raw.size()) {
      unsigned char e = static_cast<unsigned char>(raw[++i]);
      if (e == 0x03)
        out += kOsdHotMark;
      else if (e == 0x1c)
        out += '.';
      else if (e == 0x02)
        i += 2;  // a key code has no place in a label
      continue;
    }
    if (c == '\n' || (ed.search.tables.displayClass[c] & DCLASS_DISPLAY))
      out += static_cast<char>(c);
    else
      out += '.';
  }
  return out;
}

uint8_t hotKeyOf(const std::string& text, bool firstIsHot) {
  size_t at = text.find(kOsdHotMark);
  // The key is the byte after the two-byte mark: in E, mark, xit the mark is at 1 and x at 3. A
  // mark with nothing after it gives no key here, and 0 stands for no hot key.
  if (at != std::string::npos && at + 2 < text.size()) return static_cast<uint8_t>(text[at + 2]);
  if (firstIsHot && !text.empty() && text[0] != kOsdHotMark[0]) return static_cast<uint8_t>(text[0]);
  return 0;
}

int defineDialog(Editor& ed, int identity) {
  uint32_t flags = 0;
  int r = fetchLetters(ed, kOsdDialogLetters, flags);
  if (r <= 0) return r;
  // Apart from items and bindings the dialog starts from its defaults again, so a redefinition
  // without some flag drops what that flag had set.
  OsdDialog d;
  auto old = ed.osd.dialogs.find(identity);
  if (old != ed.osd.dialogs.end()) {
    d.items = std::move(old->second.items);
    d.bindings = std::move(old->second.bindings);
  }
  d.identity = identity;
  d.flags = flags;
  // drawGridLines skips dialogs without OSD_GRID, and defineItem gives notebook items
  // OSDI_GRIDSEP, so the two flags have to go together.
  if (flags & OSD_NOTEBOOK) d.flags |= OSD_GRID;
  d.scheme = ed.display.osdScheme;
  int32_t v = 0;
  if ((flags & OSD_SCHEME) && (r = fetchScheme(ed, d.scheme)) <= 0) return r;
  d.hasScheme = flags & OSD_SCHEME;
  if (flags & (OSD_ABS | OSD_REL)) {
    if ((r = fetchNumber(ed, "X-pos", v)) < 0) return r;
    d.x = v;
    // Cleared so that an empty Y-pos means 0 and does not repeat X-pos.
    v = 0;
    if ((r = fetchNumber(ed, "Y-pos", v)) < 0) return r;
    d.y = v;
  }
  if (flags & OSD_SIZE) {
    int32_t w1 = 0, d1 = 0, w2 = 0, d2 = 0;
    if ((r = fetchNumber(ed, "Width", w1)) < 0 || (r = fetchNumber(ed, "Depth", d1)) < 0 ||
        (r = fetchNumber(ed, "Width", w2)) < 0 || (r = fetchNumber(ed, "Depth", d2)) < 0)
      return r;
    // A negative minimum takes the maximum, which fixes the size: widths -1 and 40 give 40 for
    // both.
    d.minWidth = w1 < 0 ? w2 : w1;
    d.minDepth = d1 < 0 ? d2 : d1;
    d.maxWidth = w2;
    d.maxDepth = d2;
  }
  // The assignment inside the call clears what an earlier prompt left in v, so an empty answer
  // means item 0.
  if ((flags & OSD_DEFAULT) && (r = fetchNumber(ed, "Default", v = 0)) < 0) return r;
  if (flags & OSD_DEFAULT) d.defaultItem = v;
  if ((flags & OSD_INITIAL) && (r = fetchNumber(ed, "Initial", v = 0)) < 0) return r;
  if (flags & OSD_INITIAL) d.initialItem = v;
  if (flags & OSD_TITLE) {
    // Comes after the dialog's own scheme is settled, since the title falls back to it.
    d.titleScheme = d.scheme;
    if ((flags & OSD_TSCHEME) && (r = fetchScheme(ed, d.titleScheme)) <= 0) return r;
    d.hasTitleScheme = flags & OSD_TSCHEME;
    if (!omitted(ed)) {
      std::string t;
      if ((r = fetchArgument(ed, "Text", ARG_RAW, t, kMaxText)) < 0) return r;
      d.title = cleanText(ed, t);
    }
  }
  if ((flags & OSD_RESIZE) && (r = fetchCommand(ed, "Command", d.resizeCommand)) <= 0) return r;
  if ((flags & OSD_CONTROL) && (r = fetchCommand(ed, "Control", d.controlCommand)) <= 0) return r;
  if ((r = fetchCommand(ed, "Command", d.openCommand)) <= 0) return r;
  // Items carried over may need a new order, as OSD_ALPHA or OSD_ICASE can differ from the old
  // definition.
  d.sortItems();
  ed.osd.dialogs[identity] = std::move(d);
  if (flags & OSD_MAIN) {
    // The former main menu loses the flag but stays defined, so the two dialogs do not both claim
    // the role.
    if (ed.osd.mainMenu != identity && ed.osd.mainMenu >= 0) {
      auto prev = ed.osd.dialogs.find(ed.osd.mainMenu);
      if (prev != ed.osd.dialogs.end()) prev->second.flags &= ~OSD_MAIN;
    }
    ed.osd.mainMenu = identity;
  } else if (ed.osd.mainMenu == identity) {
    removeMainMenu(ed);
  }
  osdLayoutChanged(ed);
  return 1;
}

int defineItem(Editor& ed, int identity, int number) {
  auto found = ed.osd.dialogs.find(identity);
  if (found == ed.osd.dialogs.end()) return mlWrite(ed, kPausing, osdmsg::kUndefinedNumber, identity);
  OsdDialog& d = found->second;
  // The item is built in a local and reaches d.items after the last prompt, so an abort leaves an
  // existing item as it was.
  OsdItem it;
  it.number = number;
  int r = fetchLetters(ed, kOsdItemLetters, it.flags);
  if (r <= 0) return r;
  // A notebook takes just pages and child items. A page is forced to be a plain horizontal tab
  // with separator lines, whatever other letters were given; a child loses the box and horizontal
  // flags.
  if (d.flags & OSD_NOTEBOOK) {
    if (!(it.flags & (OSDI_CHILD | OSDI_PAGE))) return mlWrite(ed, ML_ERROR, osdmsg::kIllegalNotebook);
    if (it.flags & OSDI_PAGE)
      it.flags =
          (it.flags | OSDI_GRIDSEP | OSDI_REDRAW | OSDI_HORIZ | OSDI_KEEP) & ~(OSDI_ENTRY | OSDI_CHECK | OSDI_MENU);
    else
      it.flags = (it.flags | OSDI_GRIDSEP) & ~(OSDI_PAGE | OSDI_BOX | OSDI_HORIZ);
  }
  // Alpha dialogs sort by the shown text, and a child item is never asked for one.
  if ((it.flags & OSDI_CHILD) && (d.flags & OSD_ALPHA)) return mlWrite(ed, ML_ERROR, osdmsg::kAlphaChild);
  // A scroll box has the size it is given.
  if ((it.flags & (OSDI_CHILD | OSDI_BOX)) == (OSDI_CHILD | OSDI_BOX)) it.flags |= OSDI_SIZE;
  it.scheme = d.scheme;
  if ((it.flags & OSDI_SCHEME) && (r = fetchScheme(ed, it.scheme)) <= 0) return r;
  it.hasScheme = it.flags & OSDI_SCHEME;
  int32_t w = 0, dp = 0;
  if (it.flags & OSDI_SIZE) {
    if ((r = fetchNumber(ed, "Width", w)) < 0 || (r = fetchNumber(ed, "Depth", dp)) < 0) return r;
    it.width = std::max(w, 0);
    it.depth = std::max(dp, 0);
  }
  if (!(it.flags & OSDI_CHILD) && !omitted(ed)) {
    std::string t;
    if ((r = fetchArgument(ed, "Text", ARG_RAW, t, kMaxText)) < 0) return r;
    it.text = cleanText(ed, t);
    // Judged after cleaning, because a text made up of dropped escape pairs ends up empty.
    it.noText = it.text.empty();
  }
  if ((d.flags & OSD_ALPHA) && it.noText) return mlWrite(ed, ML_ERROR, osdmsg::kAlphaNoText);
  // There are three outcomes: left off or empty makes a label, f makes a normal item without an
  // argument, and other text is read as a number and sets argGiven.
  if (omitted(ed)) {
    it.flags |= OSDI_LABEL;
  } else {
    std::string a;
    if ((r = fetchArgument(ed, "Argument", 0, a, kMaxText)) < 0) return r;
    if (a.empty())
      it.flags |= OSDI_LABEL;
    else if (a != "f" && a != "F")
      it.argument = macroInt(a), it.argGiven = true;
  }
  if (it.flags & OSDI_LINE) {
    if (!omitted(ed)) {
      std::string line;
      if ((r = fetchArgument(ed, "Command", ARG_RAW, line, kMaxText)) < 0) return r;
      it.command = line;
    }
  } else if ((r = fetchCommand(ed, "Command", it.commandId)) <= 0) {
    return r;
  }
  it.hotKey = hotKeyOf(it.text, d.flags & OSD_FIRSTHOT);
  bool tooSmall = false;
  // A size below 3 by 1 is raised, not refused: 1 by 0 becomes 3 by 1. The message waits until the
  // item is stored.
  if ((it.flags & OSDI_ENTRY) && (it.flags & OSDI_SIZE) && (it.width < 3 || it.depth < 1)) {
    it.width = std::max(it.width, 3);
    it.depth = std::max(it.depth, 1);
    tooSmall = true;
  }
  // A check item's refresh redefines it at every draw, mostly unchanged.
  if (OsdItem* old = d.item(number); old && *old == it)
    return tooSmall ? mlWrite(ed, kPausing, osdmsg::kEntryTooSmall) : 1;
  // Replacing in place keeps item numbers unique within the dialog.
  if (OsdItem* old = d.item(number))
    *old = std::move(it);
  else
    d.items.push_back(std::move(it));
  // Places refer to items by their index, which an insertion or the sort can shift, so the layout
  // is reported as changed after both.
  d.sortItems();
  osdLayoutChanged(ed);
  if (tooSmall) return mlWrite(ed, kPausing, osdmsg::kEntryTooSmall);
  return 1;
}

}  // namespace

int osdDefine(Editor& ed, int n) {
  std::string idText;
  int32_t identity = 0;
  int r = fetchNumber(ed, "Identity", identity, &idText);
  if (r <= 0) return r;
  if (identity > 32767) return mlWrite(ed, kPausing, osdmsg::kInvalidIdentity, idText.c_str());
  // A negative identity addresses the main menu: a negative number removes it, 0 or an empty
  // answer hides its line, and a positive one shows it.
  if (identity < 0) {
    int32_t v = 0;
    if ((r = fetchNumber(ed, "Flags", v)) < 0) return r;
    if (v < 0)
      removeMainMenu(ed);
    else
      showMenuLine(ed, v > 0);
    return 1;
  }
  if (n == -1) {
    auto found = ed.osd.dialogs.find(identity);
    if (found == ed.osd.dialogs.end()) return mlWrite(ed, kPausing, osdmsg::kUndefinedNumber, identity);
    // Done while the dialog still exists, so that the main menu does not refer to an erased
    // identity.
    if (ed.osd.mainMenu == identity) removeMainMenu(ed);
    ed.osd.dialogs.erase(found);
    osdLayoutChanged(ed);
    return 1;
  }
  std::string itemText;
  int32_t number = 0;
  if ((r = fetchNumber(ed, "Item", number, &itemText)) <= 0) return r;
  if (number < 0 || number > 32767) return mlWrite(ed, kPausing, osdmsg::kInvalidItem, itemText.c_str());
  return number == 0 ? defineDialog(ed, identity) : defineItem(ed, identity, number);
}

}  // namespace jo
