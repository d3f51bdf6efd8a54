// Placing a dialog's items in rows and the dialog on the screen.
#include <algorithm>

#include "core/editor.hh"
#include "osd/osd_dialog.hh"
#include "osd/osd_popup.hh"
#include "osd/osd_state.hh"

namespace jo {
namespace {

constexpr int kNoLimit = 1 << 14;

int itemWidth(const OsdItem& it, bool splitLines) {
  if (it.flags & OSDI_SIZE) return it.width;
  if (it.noText) return (it.flags & OSDI_HORIZ) ? 1 : 0;
  int w = 0;
  for (const std::string& l : osdTextLines(it, splitLines)) w = std::max<int>(w, static_cast<int>(l.size()));
  if ((it.flags & (OSDI_MENU | OSDI_BUTTON)) && !(it.flags & OSDI_NODECOR)) w += 2;
  return w;
}

int itemDepth(const OsdItem& it, bool splitLines) {
  if (it.flags & OSDI_SIZE) return std::clamp(it.depth, 1, 1024);  // drawn a row at a time, never all
  if (it.noText) return 1;
  return static_cast<int>(osdTextLines(it, splitLines).size());
}

int limitOf(int v, int frame) { return v == 0 ? frame : v < 0 ? kNoLimit : v; }

void layoutMenuLine(Editor& ed, OsdPopup& p, const OsdDialog& d) {
  int col = 0;
  for (int i = 0; i < static_cast<int>(d.items.size()); ++i) {
    const OsdItem& it = d.items[i];
    if (it.flags & OSDI_DISABLED) continue;
    int w = menuItemWidth(it);
    p.places.push_back({i, col, 0, w, 1});
    col += w;
  }
  p.x = p.y = 0;
  p.width = ed.curFrame->width;
  p.height = 1;
  p.contentDepth = 1;
}

}  // namespace

OsdDialog* popupDialog(Editor& ed, const OsdPopup& p) {
  auto it = ed.osd.dialogs.find(p.identity);
  return it == ed.osd.dialogs.end() ? nullptr : &it->second;
}

const OsdItem* placeItem(Editor& ed, const OsdPopup& p, int place) {
  OsdDialog* d = popupDialog(ed, p);
  if (!d || place < 0 || place >= static_cast<int>(p.places.size())) return nullptr;
  int i = p.places[place].item;
  return i < static_cast<int>(d->items.size()) ? &d->items[i] : nullptr;
}

int menuItemWidth(const OsdItem& it) { return static_cast<int>(osdShownText(it).size()) + 2; }

bool selectable(const OsdItem& it) { return !(it.flags & (OSDI_LABEL | OSDI_SEP)) || (it.flags & OSDI_CHILD); }

int contentLeft(const OsdPopup& p) { return p.x + ((p.flags & OSD_BORDER) ? 1 : 0); }
int contentTop(const OsdPopup& p) { return p.y + ((p.flags & OSD_BORDER) ? 1 : 0) + ((p.flags & OSD_TITLE) ? 1 : 0); }
int contentRows(const OsdPopup& p) {
  return p.height - ((p.flags & OSD_BORDER) ? 2 : 0) - ((p.flags & OSD_TITLE) ? 1 : 0);
}

bool layoutPopup(Editor& ed, OsdPopup& p) {
  OsdDialog* dp = popupDialog(ed, p);
  if (!dp) return false;
  const OsdDialog& d = *dp;
  p.flags = d.flags;
  p.places.clear();
  Frame& fr = *ed.curFrame;
  if (p.menuLine) {
    layoutMenuLine(ed, p, d);
    return !p.places.empty();
  }
  const bool split = !(d.flags & OSD_NONL);
  const bool grid = d.flags & OSD_GRID;
  const int chrome = (d.flags & OSD_BORDER) ? 2 : 0;
  const int title = (d.flags & OSD_TITLE) ? 1 : 0;
  const int maxW = std::max(1, std::min(limitOf(d.maxWidth, fr.width), static_cast<int>(fr.width)) - chrome);
  const int maxD = std::max(1, limitOf(d.maxDepth, fr.lastRow) - chrome - title);
  // Rows of places: an item with h keeps the next one on its row.
  std::vector<std::vector<OsdPlace>> rows(1);
  int rowWidth = 0;
  bool join = false;
  for (int i = 0; i < static_cast<int>(d.items.size()); ++i) {
    const OsdItem& it = d.items[i];
    if (it.flags & OSDI_DISABLED) continue;
    OsdPlace pl{i, 0, 0, itemWidth(it, split), itemDepth(it, split)};
    int gap = rows.back().empty() || !grid ? 0 : 1;
    if (!rows.back().empty() && (!join || rowWidth + gap + pl.width > maxW)) {
      rows.emplace_back();
      rowWidth = 0;
      gap = 0;
    }
    rowWidth += gap + pl.width;
    rows.back().push_back(pl);
    join = it.flags & OSDI_HORIZ;
  }
  if (rows.back().empty()) return false;
  int inner = std::max(d.minWidth - chrome, 0);
  if (title) inner = std::max<int>(inner, static_cast<int>(d.title.size()));
  for (const auto& r : rows) {
    int w = 0;
    for (const OsdPlace& pl : r) w += pl.width;
    w += grid ? static_cast<int>(r.size()) - 1 : 0;
    inner = std::max(inner, w);
  }
  inner = std::min(inner, maxW);
  int y = 0;
  for (auto& r : rows) {
    int used = grid ? static_cast<int>(r.size()) - 1 : 0, fills = 0, depth = 1;
    for (const OsdPlace& pl : r) {
      used += pl.width;
      fills += (d.items[pl.item].flags & OSDI_FILL) ? 1 : 0;
      depth = std::max(depth, pl.depth);
    }
    int spare = std::max(inner - used, 0);
    // A row of one item takes the whole width, so menus highlight across.
    if (fills == 0 && r.size() == 1) r[0].width += spare, spare = 0;
    int x = 0;
    for (OsdPlace& pl : r) {
      if (fills && (d.items[pl.item].flags & OSDI_FILL)) {
        int share = spare / fills--;
        pl.width += share;
        spare -= share;
      }
      pl.col = x;
      pl.row = y;
      pl.width = std::min(pl.width, inner - x);
      pl.depth = depth;
      x += pl.width + (grid ? 1 : 0);
      p.places.push_back(pl);
    }
    y += depth + (grid ? 1 : 0);
  }
  p.contentDepth = y - (grid ? 1 : 0);
  int shown = std::min(std::max(p.contentDepth, d.minDepth - chrome - title), maxD);
  p.width = inner + chrome;
  p.height = shown + chrome + title;
  // Position: given, hanging from the opening item, or centred.
  if (d.flags & OSD_ABS) {
    p.x = d.x, p.y = d.y;
  } else if (p.parent >= 0 && p.parent < static_cast<int>(ed.osd.open.size())) {
    const OsdPopup& par = *ed.osd.open[p.parent];
    const OsdPlace* at = p.parentPlace >= 0 && p.parentPlace < static_cast<int>(par.places.size())
                             ? &par.places[p.parentPlace]
                             : nullptr;
    if (d.flags & OSD_REL) {
      p.x = par.x + d.x, p.y = par.y + d.y;
    } else if (par.menuLine && at) {
      p.x = at->col, p.y = 1;
    } else if (at) {
      p.x = contentLeft(par) + at->col + at->width;
      p.y = contentTop(par) + at->row - par.scroll - ((p.flags & OSD_BORDER) ? 1 : 0);
    }
  } else {
    p.x = (fr.width - p.width) / 2;
    p.y = (fr.lastRow - p.height) / 2;
  }
  // Keep it on the screen above the message line.
  p.x = std::clamp(p.x, 0, std::max(0, fr.width - p.width));
  p.y = std::clamp(p.y, 0, std::max(0, fr.lastRow - p.height));
  p.width = std::min<int>(p.width, fr.width);
  p.height = std::min<int>(p.height, fr.lastRow);
  if (p.current >= static_cast<int>(p.places.size())) p.current = static_cast<int>(p.places.size()) - 1;
  scrollToCurrent(p);
  return true;
}

void scrollToCurrent(OsdPopup& p) {
  int rows = std::max(contentRows(p), 1);
  p.scroll = std::clamp(p.scroll, 0, std::max(0, p.contentDepth - rows));
  if (p.current < 0 || p.menuLine) return;
  const OsdPlace& pl = p.places[p.current];
  if (pl.row < p.scroll)
    p.scroll = pl.row;
  else if (pl.row + pl.depth > p.scroll + rows)
    p.scroll = std::max(0, pl.row + pl.depth - rows);
}

int placeAt(const OsdPopup& p, int row, int col) {
  if (row < p.y || row >= p.y + p.height || col < p.x || col >= p.x + p.width) return -1;
  int r = row - contentTop(p) + p.scroll, c = col - contentLeft(p);
  for (int i = 0; i < static_cast<int>(p.places.size()); ++i) {
    const OsdPlace& pl = p.places[i];
    if (r >= pl.row && r < pl.row + pl.depth && c >= pl.col && c < pl.col + pl.width) return i;
  }
  return -1;
}

}  // namespace jo
