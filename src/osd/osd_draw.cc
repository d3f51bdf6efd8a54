// Cells of dialogs and of the menu line, written into the virtual screen
// after the windows so that they stay on top.
#include "osd/osd_draw.hh"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/editor.hh"
#include "display/display_state.hh"
#include "display/message_line.hh"
#include "display/screen_update.hh"
#include "macro/system_variables.hh"
#include "osd/osd_dialog.hh"
#include "osd/osd_popup.hh"
#include "osd/osd_state.hh"
#include "platform/platform.hh"
#include "input/input_state.hh"

namespace jo {
namespace {

// $box-chars: vertical, the nine corners and joints (top-left .. bottom-right
// by rows), horizontal.
enum Box {
  // The values index the box string directly, so it must hold at least kHoriz + 1 = 11 characters;
  // osdDrawLayer pads it to that length.
  kVert = 0,
  kTopLeft = 1,
  kTopRight = 3,
  kLeftJoin = 4,
  kCross = 5,
  kRightJoin = 6,
  kBottomLeft = 7,
  kBottomRight = 9,
  kHoriz = 10
};

// An off-screen grid of characters and schemes, drawn in full before paint copies it to the
// screen. The constructor fills it with blanks in sv, so cells that nothing draws on still cover
// what lies beneath.
struct Canvas {
  int width;
  std::vector<std::vector<uint8_t>> chars;
  std::vector<std::vector<uint16_t>> schemes;
  Canvas(int w, int h, uint16_t sv)
      : width(w), chars(h, std::vector<uint8_t>(w, ' ')), schemes(h, std::vector<uint16_t>(w, sv)) {}
  void put(int r, int c, uint8_t ch, uint16_t sv) {
    // Cells outside the canvas are dropped, so the drawing functions may run over an edge without
    // checking.
    if (r < 0 || r >= static_cast<int>(chars.size()) || c < 0 || c >= width) return;
    chars[r][c] = ch;
    schemes[r][c] = sv;
  }
  void text(int r, int c, std::string_view s, uint16_t sv, int limit) {
    // Places one byte per cell and stops after limit characters; it does not wrap.
    for (int i = 0; i < static_cast<int>(s.size()) && i < limit; ++i) put(r, c + i, static_cast<uint8_t>(s[i]), sv);
  }
};

int firstPage(const OsdDialog& d) {
  // Disabled pages are passed over. The -1 for no page matches no item, as item numbers start at
  // 1.
  for (const OsdItem& it : d.items)
    if ((it.flags & OSDI_PAGE) && !(it.flags & OSDI_DISABLED)) return it.number;
  return -1;
}

// The entry field being edited in place shows the text being typed.
bool editedHere(Editor& ed, const OsdPlace& pl, const OsdItem& it) {
  const EntryEdit& e = ed.input.entry;
  return e.active && ed.osd.entryDialog == pl.dialog && ed.osd.entryItem == it.number;
}

// Scrolled sideways so that the cursor stays inside the field.
int entryShift(const Editor& ed, const OsdPlace& pl) {
  const int w = std::max(pl.width, 1), cursor = ed.input.entry.cursor;
  // Puts the cursor in the last column once the text outgrows the field: with width 10 and cursor
  // 12 the shift is 3, and the cursor shows in column 9.
  return cursor >= w ? cursor - w + 1 : 0;
}

void drawEntry(Editor& ed, Canvas& cv, const OsdPlace& pl, int originRow, int originCol, uint16_t sv) {
  const EntryEdit& e = ed.input.entry;
  const size_t shift = static_cast<size_t>(entryShift(ed, pl));
  // The shift is capped at the text's length because substr throws for a start beyond the end.
  cv.text(originRow, originCol, std::string_view(e.shown).substr(std::min(shift, e.shown.size())), sv,
          std::max(pl.width, 1));
}

void drawItem(Editor& ed, Canvas& cv, const OsdPopup& p, int place, int originRow, int originCol,
              const std::string& box) {
  const OsdDialog& d = *placeDialog(ed, p, place);
  const OsdPlace& pl = p.places[place];
  const OsdItem& it = d.items[pl.item];
  const bool cur = place == p.current;
  // Entry fields stand out as the region does; the current item is inverted.
  // The tab of the page shown is marked as the current line is.
  auto shownPage = [&] {
    auto at = p.pages.find(pl.dialog);
    return (it.flags & OSDI_PAGE) && (at == p.pages.end() ? firstPage(d) == it.number : at->second == it.number);
  };
  // Being current outranks the entry look, which outranks the shown page. With a base of 24 these
  // give 25, 28 and 26, and a plain item stays at 24.
  const int variant = cur ? 1 : (it.flags & OSDI_ENTRY) ? 4 : shownPage() ? 2 : 0;
  uint16_t sv = static_cast<uint16_t>((it.hasScheme ? it.scheme : d.scheme) + variant);
  // Clears the whole place first, so a text shorter than the place still has the item's scheme
  // across its full width.
  for (int r = 0; r < pl.depth; ++r)
    for (int c = 0; c < pl.width; ++c) cv.put(originRow + r, originCol + c, ' ', sv);
  if (it.flags & OSDI_SEP) {
    for (int c = 0; c < pl.width; ++c) cv.put(originRow, originCol + c, static_cast<uint8_t>(box[kHoriz]), sv);
    // A separator with a text goes on, and the text is written over the middle, left or right of
    // the line.
    if (it.noText) return;
  }
  if ((it.flags & OSDI_ENTRY) && editedHere(ed, pl, it)) return drawEntry(ed, cv, pl, originRow, originCol, sv);
  const bool decor = (it.flags & (OSDI_MENU | OSDI_BUTTON)) && !(it.flags & OSDI_NODECOR) && !p.menuLine;
  // Decoration takes one column at each end, so a width of 10 leaves 8 for the text. Menu items
  // keep both columns free even when no > is drawn, which keeps their texts in line.
  int left = decor ? 1 : 0, room = pl.width - (decor ? 2 : 0);
  if (it.flags & OSDI_BUTTON && decor) {
    cv.put(originRow, originCol, '[', sv);
    cv.put(originRow, originCol + pl.width - 1, ']', sv);
  } else if (it.flags & OSDI_MENU && decor && it.argGiven) {
    cv.put(originRow, originCol + pl.width - 1, '>', sv);
  }
  // Menu line items have no decoration but keep a blank column on both sides.
  if (p.menuLine) left = 1, room = pl.width - 2;
  std::vector<std::string> lines = osdTextLines(it, !(d.flags & OSD_NONL));
  for (int r = 0; r < pl.depth && r < static_cast<int>(lines.size()); ++r) {
    const std::string& s = lines[r];
    // The length is cut to room before aligning, so the offsets below cannot go negative for a
    // long text. With left 1, room 8 and 4 characters, right alignment starts at 5 and centring at
    // 3.
    int len = std::min<int>(static_cast<int>(s.size()), room);
    int at = left;
    if (it.flags & OSDI_RIGHT)
      at += room - len;
    else if (it.flags & OSDI_CENTRE)
      at += (room - len) / 2;
    cv.text(originRow + r, originCol + at, s, sv, room);
  }
}

void paint(Editor& ed, const Canvas& cv, int top, int left) {
  Frame& fr = *ed.curFrame;
  for (int r = 0; r < static_cast<int>(cv.chars.size()); ++r) {
    int row = top + r;
    // A popup may reach past the frame; rows above 0 or from lastRow on are left out.
    if (row < 0 || row >= fr.lastRow) continue;
    putScreenCells(ed, row, left, cv.chars[r].data(), cv.schemes[r].data(), cv.width);
    // Marks the row as holding dialog cells; osdExpose takes the mark off again when it asks for a
    // redraw.
    fr.view.rows[row].kind |= ROW_DIALOG;
  }
}

// A border round rows top..bottom and columns left..right of the canvas.
void drawBorder(Canvas& cv, int top, int left, int bottom, int right, uint16_t sv, const std::string& box) {
  // The edges leave out both ends, which the four corners fill afterwards.
  for (int c = left + 1; c < right; ++c) {
    cv.put(top, c, static_cast<uint8_t>(box[kHoriz]), sv);
    cv.put(bottom, c, static_cast<uint8_t>(box[kHoriz]), sv);
  }
  for (int r = top + 1; r < bottom; ++r) {
    cv.put(r, left, static_cast<uint8_t>(box[kVert]), sv);
    cv.put(r, right, static_cast<uint8_t>(box[kVert]), sv);
  }
  cv.put(top, left, static_cast<uint8_t>(box[kTopLeft]), sv);
  cv.put(top, right, static_cast<uint8_t>(box[kTopRight]), sv);
  cv.put(bottom, left, static_cast<uint8_t>(box[kBottomLeft]), sv);
  cv.put(bottom, right, static_cast<uint8_t>(box[kBottomRight]), sv);
}

// The title row of dialog d, width columns from left.
void drawTitle(Canvas& cv, const OsdDialog& d, int row, int left, int width) {
  uint16_t ts = d.hasTitleScheme ? d.titleScheme : d.scheme;
  for (int c = 0; c < width; ++c) cv.put(row, left + c, ' ', ts);
  int len = std::min<int>(static_cast<int>(d.title.size()), width);
  // Right wins over centre if both flags are set. In a width of 20 a title of 6 starts at 14 when
  // right-aligned, at 7 when centred, and otherwise at 0.
  int at = (d.flags & OSD_TRIGHT) ? width - len : (d.flags & OSD_TCENTRE) ? (width - len) / 2 : 0;
  cv.text(row, left + at, d.title, ts, len);
}

// A pane's own border and title; a scroll box's bar in its last column.
void drawPane(Editor& ed, Canvas& cv, const OsdPlace& pl, int row, int col, const std::string& box) {
  auto found = ed.osd.dialogs.find(pl.paneIdentity);
  // A pane may name a dialog that is not defined; its area then keeps the canvas background.
  if (found == ed.osd.dialogs.end()) return;
  const OsdDialog& cd = found->second;
  for (int r = 0; r < pl.depth; ++r)
    for (int c = 0; c < pl.width; ++c) cv.put(row + r, col + c, ' ', cd.scheme);
  const bool border = cd.flags & OSD_BORDER;
  if (border) drawBorder(cv, row, col, row + pl.depth - 1, col + pl.width - 1, cd.scheme, box);
  if (cd.flags & OSD_TITLE)
    drawTitle(cv, cd, row + (border ? 1 : 0), col + (border ? 1 : 0), pl.width - (border ? 2 : 0));
  // A bar needs a scroll box with rows to show and the 0x100 bit of the scrollBar setting.
  if (pl.boxDepth <= 0 || !(ed.display.scrollBar & 0x100)) return;
  // The bar: arrows at the ends, the thumb where the shown rows lie.
  const std::string& wc = ed.display.windowChars;
  // Bar characters come from windowChars at 5 + i; a string too short for one gives a blank.
  auto part = [&](int i) { return static_cast<uint8_t>(wc.size() > static_cast<size_t>(5 + i) ? wc[5 + i] : ' '); };
  // boxTop counts in the popup's content rows as pl.row does, so their difference is the box's
  // offset inside the pane.
  const int top = row + (pl.boxTop - pl.row), barCol = col + pl.width - 1 - (border ? 1 : 0);
  // The shaft is the depth without the two arrows. With 40 rows of content in a depth of 10 the
  // shaft is 8 and the thumb 10 * 8 / 40 = 2. At scroll 15 the thumb starts at 15 * 7 / 30 = 3; at
  // scroll 30 the result 7 is capped at 6, so it ends right above the lower arrow. Content that
  // fits makes the thumb fill the shaft.
  const int total = std::max(pl.boxContent, 1), shaft = std::max(pl.boxDepth - 2, 0);
  const int thumb = total <= pl.boxDepth ? shaft : std::max(1, pl.boxDepth * shaft / total);
  const int at = total <= pl.boxDepth
                     ? 0
                     : std::min(shaft - thumb, pl.boxScroll * (shaft - thumb + 1) / std::max(total - pl.boxDepth, 1));
  const uint16_t bs = ed.display.scrollBarScheme;
  for (int r = 0; r < pl.boxDepth; ++r) {
    const bool inThumb = r >= 1 + at && r < 1 + at + thumb;
    // The tests run in order: the arrows claim the end rows first, then comes the thumb, then the
    // shaft above or below it.
    uint8_t ch = r == 0 ? part(1) : r == pl.boxDepth - 1 ? part(5) : inThumb ? part(3) : part(r < 1 + at ? 2 : 4);
    cv.put(top + r, barCol, ch, static_cast<uint16_t>(bs + (inThumb ? 1 : 0)));
  }
}

// In a grid, an item with G has a line in the gap after it on its row and
// in the gap row under it, crossing where both meet.
void drawGridLines(Editor& ed, Canvas& cv, const OsdPopup& p, int top, int left, int rows, const std::string& box) {
  std::map<int, int> lastRow;  // by dialog: the row its last items start on
  for (const OsdPlace& pl : p.places) lastRow[pl.dialog] = std::max(lastRow[pl.dialog], pl.row);
  const int n = static_cast<int>(p.places.size());
  for (int i = 0; i < n; ++i) {
    const OsdPlace& pl = p.places[i];
    const OsdDialog* d = placeDialog(ed, p, i);
    const OsdItem* it = placeItem(ed, p, i);
    if (!d || !it || pl.pane || !(d->flags & OSD_GRID) || !(it->flags & OSDI_GRIDSEP) || !placeShown(p, i)) continue;
    // Places of other dialogs can lie between two items of this one, so the neighbour is the next
    // place with the same dialog.
    int next = i + 1;
    while (next < n && p.places[next].dialog != pl.dialog) ++next;
    // A side line needs a neighbour on the same row with exactly one free column between them.
    const bool side = next < n && p.places[next].row == pl.row && p.places[next].col == pl.col + pl.width + 1;
    // A line below needs a later row of items in the same dialog, so the bottom row gets none.
    const bool under = pl.row + pl.depth < lastRow[pl.dialog];
    auto put = [&](int r, int c, int ch) {
      // Places count in content rows and columns; taking off the scroll gives the visible
      // position, and what falls outside the content area is dropped so that lines stay off the
      // border.
      int sr = r - p.scroll;
      int sc = c - p.hscroll;
      if (sr >= 0 && sr < rows && sc >= 0 && sc < contentColumns(p))
        cv.put(top + sr, left + sc, static_cast<uint8_t>(box[ch]), d->scheme);
    };
    for (int r = 0; side && r < pl.depth; ++r) put(pl.row + r, pl.col + pl.width, kVert);
    for (int c = 0; under && c < pl.width; ++c) put(pl.row + pl.depth, pl.col + c, kHoriz);
    if (side && under) put(pl.row + pl.depth, pl.col + pl.width, kCross);
  }
}

void drawPopup(Editor& ed, const OsdPopup& p, const std::string& box) {
  const OsdDialog* dp = popupDialog(ed, p);
  if (!dp || p.width <= 0 || p.height <= 0) return;
  const OsdDialog& d = *dp;
  Canvas cv(p.width, p.height, d.scheme);
  const bool border = d.flags & OSD_BORDER;
  if (border) drawBorder(cv, 0, 0, p.height - 1, p.width - 1, d.scheme, box);
  const int inLeft = border ? 1 : 0, inWidth = p.width - (border ? 2 : 0);
  // Becomes the canvas row where the content starts: with border and title the title is drawn on
  // row 1 and the content begins on row 2.
  int row = border ? 1 : 0;
  if (d.flags & OSD_TITLE) drawTitle(cv, d, row++, inLeft, inWidth);
  const int rows = contentRows(p);
  for (int i = 0; i < static_cast<int>(p.places.size()); ++i) {
    const OsdPlace& pl = p.places[i];
    int r = pl.row - p.scroll;
    // Items wholly outside the visible rows or columns are skipped before a canvas is built for
    // them; partly visible ones are clipped cell by cell below.
    if (r + pl.depth <= 0 || r >= rows || !placeShown(p, i)) continue;
    const int col = pl.col - p.hscroll;
    if (col + pl.width <= 0 || col >= inWidth) continue;
    // An item cut by a scrolled edge is drawn on a canvas of its own.
    Canvas part(pl.width, pl.depth, d.scheme);
    if (pl.pane)
      drawPane(ed, part, pl, 0, 0, box);
    else
      drawItem(ed, part, p, i, 0, 0, box);
    const OsdItem* it = placeItem(ed, p, i);
    for (int k = 0; k < pl.depth; ++k) {
      int cr = r + k;
      if (cr < 0 || cr >= rows) continue;
      // Starts at the first visible column of the item: with pl.col 2 and hscroll 5, col is -3 and
      // copying begins at c = 3.
      for (int c = std::max(0, -col); c < pl.width && col + c < inWidth; ++c)
        cv.put(row + cr, inLeft + col + c, part.chars[k][c], part.schemes[k][c]);
      // A separator across the whole dialog meets the border.
      if (k == 0 && border && it && (it->flags & OSDI_SEP) && pl.col == 0 && pl.width >= p.contentWidth) {
        cv.put(row + cr, 0, static_cast<uint8_t>(box[kLeftJoin]), d.scheme);
        cv.put(row + cr, p.width - 1, static_cast<uint8_t>(box[kRightJoin]), d.scheme);
      }
    }
    // Records where the text cursor belongs in screen coordinates, allowing for the sideways shift
    // of the field. osdDrawLayer places the cursor once the popups are drawn.
    if (it && !pl.pane && (it->flags & OSDI_ENTRY) && editedHere(ed, pl, *it)) {
      ed.osd.entryRow = p.y + row + r;
      ed.osd.entryCol = p.x + inLeft + col + ed.input.entry.cursor - entryShift(ed, pl);
    }
  }
  // Follows the items, as the lines run through the gaps between them and join across several
  // places.
  drawGridLines(ed, cv, p, row, inLeft, rows, box);
  // Rows hidden above or below show as marks on the border.
  if (border && p.scroll > 0) cv.put(0, p.width / 2, '^', d.scheme);
  if (border && p.scroll + rows < p.contentDepth) cv.put(p.height - 1, p.width / 2, 'v', d.scheme);
  if (border && p.hscroll > 0) cv.put(p.height / 2, 0, '<', d.scheme);
  if (border && p.hscroll + inWidth < p.contentWidth) cv.put(p.height / 2, p.width - 1, '>', d.scheme);
  paint(ed, cv, p.y, p.x);
}

void drawMenuLine(Editor& ed, OsdPopup& p, const std::string& box) {
  // The layout has to succeed first, since it supplies the places and the dialog used below.
  if (!layoutPopup(ed, p)) return;
  const OsdDialog& d = *popupDialog(ed, p);
  // The canvas spans the frame's full width, so the row is covered to the right of the last item
  // too.
  Canvas cv(ed.curFrame->width, 1, d.scheme);
  for (int i = 0; i < static_cast<int>(p.places.size()); ++i) drawItem(ed, cv, p, i, 0, p.places[i].col, box);
  paint(ed, cv, 0, 0);
}

}  // namespace

// Draws the closed menu line, then the popups in the order of os.open, so a later one covers those
// before it and the last is on top. Each popup is laid out just before it is drawn, because its
// places depend on that. The cursor is set at the end, from positions the drawing has left behind.
void osdDrawLayer(Editor& ed) {
  OsdState& os = ed.osd;
  Frame* fr = ed.curFrame;
  if (!fr) return;
  std::string box = getSystemVariable(ed, findSystemVariable("box-chars"));
  // A short setting is filled up with + so that the Box indexes stay in range.
  box.resize(11, '+');
  // An open menu line is drawn in the loop below with its current item, so the plain version is
  // not drawn as well. The plain one also needs topRow 1, which leaves row 0 free.
  const bool menuOpen = !os.open.empty() && os.open[0]->menuLine;
  if (os.menuShown && fr->view.topRow == 1 && !menuOpen) {
    OsdPopup line;
    line.identity = os.mainMenu;
    line.menuLine = true;
    drawMenuLine(ed, line, box);
  }
  // Reset before drawing, so a field that is no longer visible does not leave an old cursor
  // position behind.
  os.entryRow = -1;
  for (auto& p : os.open) {
    if (p->menuLine)
      drawMenuLine(ed, *p, box);
    else if (layoutPopup(ed, *p))
      drawPopup(ed, *p, box);
  }
  // The field being edited has first claim on the cursor. After it, the message line keeps the
  // cursor if MLF_CURSOR is set, and otherwise it goes to the current item of the top popup.
  if (ed.input.entry.active && ed.osd.entryRow >= 0) {
    ed.platform.setCursor(ed.osd.entryRow, ed.osd.entryCol, true);
    return;
  }
  if (os.open.empty() || (ed.display.mlFlags & MLF_CURSOR)) return;
  const OsdPopup& top = *os.open.back();
  // A popup may have no current item, or an index beyond its present places; the cursor then stays
  // where it is.
  if (top.current < 0 || top.current >= static_cast<int>(top.places.size())) return;
  const OsdPlace& pl = top.places[top.current];
  // The menu line sits on row 0 and does not scroll, while a popup's places are offset by its
  // content corner and scroll.
  int row = top.menuLine ? 0 : contentTop(top) + pl.row - top.scroll;
  int col = top.menuLine ? pl.col : contentLeft(top) + pl.col - top.hscroll;
  ed.platform.setCursor(row, col, ed.display.cursorVisibility >= 0);
}

void osdExpose(Editor& ed, const OsdPopup& p) {
  Frame* fr = ed.curFrame;
  if (!fr || p.width <= 0 || p.height <= 0) return;
  // The poke area's restore redraws the windows and rows under it.
  FrameView& v = fr->view;
  int top = p.y, left = p.x, bottom = p.y + p.height - 1, right = p.x + p.width - 1;
  // There is one poke area, so the popup's rectangle is merged with one already set: rows 5 to 8
  // and a popup on 3 to 6 give 3 to 8. Overwriting it would lose the earlier area.
  if (v.pokeSet) {
    top = std::min(top, v.pokeTop);
    left = std::min(left, v.pokeLeft);
    bottom = std::max(bottom, v.pokeBottom);
    right = std::max(right, v.pokeRight);
  }
  v.pokeSet = true;
  v.pokeTop = top, v.pokeLeft = left, v.pokeBottom = bottom, v.pokeRight = right;
  for (int r = p.y; r <= bottom && r < static_cast<int>(v.rows.size()); ++r)
    v.rows[r].kind = static_cast<uint16_t>((v.rows[r].kind & ~ROW_DIALOG) | ROW_REDRAW);
}

}  // namespace jo
