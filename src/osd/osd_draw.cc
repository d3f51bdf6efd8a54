// Cells of dialogs and of the menu line, written into the virtual screen
// after the windows so that they stay on top.
#include "osd/osd_draw.hh"

#include <algorithm>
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

namespace jo {
namespace {

// $box-chars: vertical, the nine corners and joints (top-left .. bottom-right
// by rows), horizontal.
enum Box {
  kVert = 0,
  kTopLeft = 1,
  kTopRight = 3,
  kLeftJoin = 4,
  kRightJoin = 6,
  kBottomLeft = 7,
  kBottomRight = 9,
  kHoriz = 10
};

struct Canvas {
  int width;
  std::vector<std::vector<uint8_t>> chars;
  std::vector<std::vector<uint16_t>> schemes;
  Canvas(int w, int h, uint16_t sv)
      : width(w), chars(h, std::vector<uint8_t>(w, ' ')), schemes(h, std::vector<uint16_t>(w, sv)) {}
  void put(int r, int c, uint8_t ch, uint16_t sv) {
    if (r < 0 || r >= static_cast<int>(chars.size()) || c < 0 || c >= width) return;
    chars[r][c] = ch;
    schemes[r][c] = sv;
  }
  void text(int r, int c, std::string_view s, uint16_t sv, int limit) {
    for (int i = 0; i < static_cast<int>(s.size()) && i < limit; ++i) put(r, c + i, static_cast<uint8_t>(s[i]), sv);
  }
};

void drawItem(Editor& ed, Canvas& cv, const OsdPopup& p, int place, int originRow, int originCol,
              const std::string& box) {
  const OsdDialog& d = *popupDialog(ed, p);
  const OsdPlace& pl = p.places[place];
  const OsdItem& it = d.items[pl.item];
  const bool cur = place == p.current;
  // Entry fields stand out as the region does; the current item is inverted.
  const int variant = cur ? 1 : (it.flags & OSDI_ENTRY) ? 4 : 0;
  uint16_t sv = static_cast<uint16_t>((it.hasScheme ? it.scheme : d.scheme) + variant);
  for (int r = 0; r < pl.depth; ++r)
    for (int c = 0; c < pl.width; ++c) cv.put(originRow + r, originCol + c, ' ', sv);
  if (it.flags & OSDI_SEP) {
    for (int c = 0; c < pl.width; ++c) cv.put(originRow, originCol + c, static_cast<uint8_t>(box[kHoriz]), sv);
    if (it.noText) return;
  }
  const bool decor = (it.flags & (OSDI_MENU | OSDI_BUTTON)) && !(it.flags & OSDI_NODECOR) && !p.menuLine;
  int left = decor ? 1 : 0, room = pl.width - (decor ? 2 : 0);
  if (it.flags & OSDI_BUTTON && decor) {
    cv.put(originRow, originCol, '[', sv);
    cv.put(originRow, originCol + pl.width - 1, ']', sv);
  } else if (it.flags & OSDI_MENU && decor && (it.flags & OSDI_CHILD || it.argGiven)) {
    cv.put(originRow, originCol + pl.width - 1, '>', sv);
  }
  if (p.menuLine) left = 1, room = pl.width - 2;
  std::vector<std::string> lines = osdTextLines(it, !(d.flags & OSD_NONL));
  for (int r = 0; r < pl.depth && r < static_cast<int>(lines.size()); ++r) {
    const std::string& s = lines[r];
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
    if (row < 0 || row >= fr.lastRow) continue;
    putScreenCells(ed, row, left, cv.chars[r].data(), cv.schemes[r].data(), cv.width);
    fr.view.rows[row].kind |= ROW_DIALOG;
  }
}

void drawPopup(Editor& ed, const OsdPopup& p, const std::string& box) {
  const OsdDialog* dp = popupDialog(ed, p);
  if (!dp || p.width <= 0 || p.height <= 0) return;
  const OsdDialog& d = *dp;
  Canvas cv(p.width, p.height, d.scheme);
  const bool border = d.flags & OSD_BORDER;
  if (border) {
    for (int c = 1; c < p.width - 1; ++c) {
      cv.put(0, c, static_cast<uint8_t>(box[kHoriz]), d.scheme);
      cv.put(p.height - 1, c, static_cast<uint8_t>(box[kHoriz]), d.scheme);
    }
    for (int r = 1; r < p.height - 1; ++r) {
      cv.put(r, 0, static_cast<uint8_t>(box[kVert]), d.scheme);
      cv.put(r, p.width - 1, static_cast<uint8_t>(box[kVert]), d.scheme);
    }
    cv.put(0, 0, static_cast<uint8_t>(box[kTopLeft]), d.scheme);
    cv.put(0, p.width - 1, static_cast<uint8_t>(box[kTopRight]), d.scheme);
    cv.put(p.height - 1, 0, static_cast<uint8_t>(box[kBottomLeft]), d.scheme);
    cv.put(p.height - 1, p.width - 1, static_cast<uint8_t>(box[kBottomRight]), d.scheme);
  }
  const int inLeft = border ? 1 : 0, inWidth = p.width - (border ? 2 : 0);
  int row = border ? 1 : 0;
  if (d.flags & OSD_TITLE) {
    uint16_t ts = d.hasTitleScheme ? d.titleScheme : d.scheme;
    for (int c = 0; c < inWidth; ++c) cv.put(row, inLeft + c, ' ', ts);
    int len = std::min<int>(static_cast<int>(d.title.size()), inWidth);
    int at = (d.flags & OSD_TRIGHT) ? inWidth - len : (d.flags & OSD_TCENTRE) ? (inWidth - len) / 2 : 0;
    cv.text(row, inLeft + at, d.title, ts, len);
    if (border) {
      cv.put(row, 0, static_cast<uint8_t>(box[kVert]), d.scheme);
      cv.put(row, p.width - 1, static_cast<uint8_t>(box[kVert]), d.scheme);
    }
    ++row;
  }
  const int rows = contentRows(p);
  for (int i = 0; i < static_cast<int>(p.places.size()); ++i) {
    const OsdPlace& pl = p.places[i];
    int r = pl.row - p.scroll;
    if (r + pl.depth <= 0 || r >= rows) continue;
    // An item cut by the scrolled edge is drawn on a canvas of its own rows.
    Canvas part(inWidth, pl.depth, d.scheme);
    drawItem(ed, part, p, i, 0, pl.col, box);
    for (int k = 0; k < pl.depth; ++k) {
      int cr = r + k;
      if (cr < 0 || cr >= rows) continue;
      for (int c = pl.col; c < pl.col + pl.width && c < inWidth; ++c)
        cv.put(row + cr, inLeft + c, part.chars[k][c], part.schemes[k][c]);
      // A separator across the whole dialog meets the border.
      if (k == 0 && border && (d.items[pl.item].flags & OSDI_SEP) && pl.col == 0 && pl.width >= inWidth) {
        cv.put(row + cr, 0, static_cast<uint8_t>(box[kLeftJoin]), d.scheme);
        cv.put(row + cr, p.width - 1, static_cast<uint8_t>(box[kRightJoin]), d.scheme);
      }
    }
  }
  // Rows hidden above or below show as marks on the border.
  if (border && p.scroll > 0) cv.put(0, p.width / 2, '^', d.scheme);
  if (border && p.scroll + rows < p.contentDepth) cv.put(p.height - 1, p.width / 2, 'v', d.scheme);
  paint(ed, cv, p.y, p.x);
}

void drawMenuLine(Editor& ed, OsdPopup& p, const std::string& box) {
  if (!layoutPopup(ed, p)) return;
  const OsdDialog& d = *popupDialog(ed, p);
  Canvas cv(ed.curFrame->width, 1, d.scheme);
  for (int i = 0; i < static_cast<int>(p.places.size()); ++i) drawItem(ed, cv, p, i, 0, p.places[i].col, box);
  paint(ed, cv, 0, 0);
}

}  // namespace

void osdDrawLayer(Editor& ed) {
  OsdState& os = ed.osd;
  Frame* fr = ed.curFrame;
  if (!fr) return;
  std::string box = getSystemVariable(ed, findSystemVariable("box-chars"));
  box.resize(11, '+');
  const bool menuOpen = !os.open.empty() && os.open[0]->menuLine;
  if (os.menuShown && fr->view.topRow == 1 && !menuOpen) {
    OsdPopup line;
    line.identity = os.mainMenu;
    line.menuLine = true;
    drawMenuLine(ed, line, box);
  }
  for (auto& p : os.open) {
    if (p->menuLine)
      drawMenuLine(ed, *p, box);
    else if (layoutPopup(ed, *p))
      drawPopup(ed, *p, box);
  }
  if (os.open.empty() || (ed.display.mlFlags & MLF_CURSOR)) return;
  const OsdPopup& top = *os.open.back();
  if (top.current < 0 || top.current >= static_cast<int>(top.places.size())) return;
  const OsdPlace& pl = top.places[top.current];
  int row = top.menuLine ? 0 : contentTop(top) + pl.row - top.scroll;
  int col = top.menuLine ? pl.col : contentLeft(top) + pl.col;
  ed.platform.setCursor(row, col, ed.display.cursorVisibility >= 0);
}

void osdExpose(Editor& ed, const OsdPopup& p) {
  Frame* fr = ed.curFrame;
  if (!fr || p.width <= 0 || p.height <= 0) return;
  // The poke area's restore redraws the windows and rows under it.
  FrameView& v = fr->view;
  int top = p.y, left = p.x, bottom = p.y + p.height - 1, right = p.x + p.width - 1;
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
