// Placing a dialog's items in rows, child panes inside their items, and the
// dialog on the screen.
#include <algorithm>

#include "core/editor.hh"
#include "osd/osd_dialog.hh"
#include "osd/osd_popup.hh"
#include "osd/osd_state.hh"
#include "display/display_state.hh"

namespace jo {
namespace {

constexpr int kNoLimit = 1 << 14;
// Panes inside panes nest only as deep as anyone could read them.
constexpr int kMaxNesting = 8;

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

int chromeWidth(const OsdDialog& d) { return (d.flags & OSD_BORDER) ? 2 : 0; }
int chromeTop(const OsdDialog& d) { return ((d.flags & OSD_BORDER) ? 1 : 0) + ((d.flags & OSD_TITLE) ? 1 : 0); }
int chromeDepth(const OsdDialog& d) { return chromeTop(d) + ((d.flags & OSD_BORDER) ? 1 : 0); }

// A dialog's items placed from the top left of its content.
struct Block {
  std::vector<OsdPlace> places;
  int width = 0, depth = 0;
};

struct Layout {
  Editor& ed;
  OsdPopup& p;
  int curDialog, curItem;  // the current item before this layout
  std::vector<int> chain;  // dialogs being laid out, outermost first
  int cycle = -1;          // a dialog found inside itself
  int missing = -1;        // a pane's dialog that is not defined

  const OsdDialog* find(int identity) {
    auto it = ed.osd.dialogs.find(identity);
    return it == ed.osd.dialogs.end() ? nullptr : &it->second;
  }

  // The notebook page shown: the one chosen last, else the first.
  int pageOf(const OsdDialog& d) {
    auto at = p.pages.find(d.identity);
    int first = -1;
    for (const OsdItem& it : d.items) {
      if (!(it.flags & OSDI_PAGE) || (it.flags & OSDI_DISABLED)) continue;
      if (at != p.pages.end() && at->second == it.number) return it.number;
      if (first < 0) first = it.number;
    }
    return first;
  }

  // Whether the i-th item of a notebook is the child of the page shown:
  // the k-th page shows the k-th child.
  bool onPage(const OsdDialog& d, int index) {
    int page = pageOf(d), k = -1, pageK = -1, childK = -1;
    for (int i = 0; i < static_cast<int>(d.items.size()); ++i) {
      const OsdItem& it = d.items[i];
      if (it.flags & OSDI_DISABLED) continue;
      if (it.flags & OSDI_PAGE) {
        ++k;
        if (it.number == page) pageK = k;
      }
    }
    for (int i = 0; i <= index; ++i) {
      const OsdItem& it = d.items[i];
      if (!(it.flags & OSDI_DISABLED) && (it.flags & OSDI_CHILD)) ++childK;
    }
    return childK == pageK;
  }

  // Lays out the pane of child dialog identity in a place maxW wide (a
  // scroll box: exactly the item's size). False when it cannot be shown.
  bool pane(int identity, const OsdItem& it, int maxW, OsdPlace& pl, Block& inner) {
    const OsdDialog* cd = find(identity);
    if (!cd) {
      missing = identity;
      return false;
    }
    if (std::find(chain.begin(), chain.end(), identity) != chain.end() ||
        static_cast<int>(chain.size()) >= kMaxNesting) {
      cycle = identity;
      return false;
    }
    const bool box = it.flags & OSDI_BOX;
    const int bar = box && (ed.display.scrollBar & 0x100) ? 1 : 0;
    const int outer = box ? std::max(it.width, 1) : maxW;
    const int avail = std::max(1, std::min(limitOf(cd->maxWidth, outer), outer) - chromeWidth(*cd) - bar);
    if (!content(*cd, avail, inner)) return false;
    pl.pane = true;
    pl.paneIdentity = identity;
    if (box) {
      pl.width = std::max(it.width, 1);
      pl.depth = std::max(it.depth, chromeDepth(*cd) + 1);
      pl.boxDepth = pl.depth - chromeDepth(*cd);
    } else {
      pl.width = std::max(inner.width, cd->minWidth - chromeWidth(*cd)) + chromeWidth(*cd);
      pl.depth = inner.depth + chromeDepth(*cd);
    }
    return true;
  }

  // The first content row a scroll box shows: as last time, moved so that
  // the current item is in view.
  int boxScroll(int identity, const OsdPlace& box, const Block& inner) {
    int& scroll = p.boxScrolls[identity];
    for (const OsdPlace& q : inner.places)
      if (q.dialog == curDialog && q.item >= 0 && !q.pane) {
        const OsdDialog* qd = find(q.dialog);
        if (!qd || qd->items[q.item].number != curItem) continue;
        if (q.row < scroll) scroll = q.row;
        if (q.row + q.depth > scroll + box.boxDepth) scroll = q.row + q.depth - box.boxDepth;
      }
    scroll = std::clamp(scroll, 0, std::max(0, inner.depth - box.boxDepth));
    return scroll;
  }

  bool content(const OsdDialog& d, int maxW, Block& out) {
    chain.push_back(d.identity);
    const bool ok = rowsOf(d, maxW, out);
    chain.pop_back();
    return ok;
  }

  bool rowsOf(const OsdDialog& d, int maxW, Block& out) {
    const bool split = !(d.flags & OSD_NONL);
    const bool grid = d.flags & OSD_GRID;
    const bool notebook = d.flags & OSD_NOTEBOOK;
    struct Entry {
      OsdPlace pl;
      Block inner;
    };
    // Rows of places: an item with h keeps the next one on its row.
    std::vector<std::vector<Entry>> rows(1);
    int rowWidth = 0;
    bool join = false;
    // A notebook is as big as its biggest page, so that it keeps its size
    // as the pages change.
    int pageWidth = 0, pageDepth = 0;
    for (int i = 0; notebook && i < static_cast<int>(d.items.size()); ++i) {
      const OsdItem& it = d.items[i];
      OsdPlace pl;
      Block inner;
      if ((it.flags & OSDI_DISABLED) || paneOf(it) < 0 || onPage(d, i)) continue;
      if (pane(paneOf(it), it, maxW, pl, inner))
        pageWidth = std::max(pageWidth, pl.width), pageDepth = std::max(pageDepth, pl.depth);
      if (cycle >= 0 || missing >= 0) return false;
    }
    for (int i = 0; i < static_cast<int>(d.items.size()); ++i) {
      const OsdItem& it = d.items[i];
      if (it.flags & OSDI_DISABLED) continue;
      if (notebook && (it.flags & OSDI_CHILD) && !onPage(d, i)) continue;
      Entry e{{i, 0, 0, itemWidth(it, split), itemDepth(it, split), d.identity}, {}};
      if (paneOf(it) >= 0 && !pane(paneOf(it), it, maxW, e.pl, e.inner)) {
        if (cycle >= 0 || missing >= 0) return false;
        continue;
      }
      if (notebook && e.pl.pane) {
        e.pl.width = std::max(e.pl.width, std::min(pageWidth, maxW));
        e.pl.depth = std::max(e.pl.depth, pageDepth);
      }
      // A notebook's page shows under its row of tabs.
      if (notebook && (it.flags & OSDI_CHILD)) join = false;
      int gap = rows.back().empty() || !grid ? 0 : 1;
      if (!rows.back().empty() && (!join || rowWidth + gap + e.pl.width > maxW)) {
        rows.emplace_back();
        rowWidth = 0;
        gap = 0;
      }
      rowWidth += gap + e.pl.width;
      rows.back().push_back(std::move(e));
      join = it.flags & OSDI_HORIZ;
    }
    if (rows.back().empty()) return false;
    int inner = 0;
    for (const auto& r : rows) {
      int w = grid ? static_cast<int>(r.size()) - 1 : 0;
      for (const Entry& e : r) w += e.pl.width;
      inner = std::max(inner, w);
    }
    inner = std::min(std::max(inner, out.width), maxW);
    int y = 0;
    for (auto& r : rows) {
      int used = grid ? static_cast<int>(r.size()) - 1 : 0, fills = 0, depth = 1;
      for (const Entry& e : r) {
        used += e.pl.width;
        fills += (d.items[e.pl.item].flags & OSDI_FILL) ? 1 : 0;
        depth = std::max(depth, e.pl.depth);
      }
      int spare = std::max(inner - used, 0);
      // A row of one item takes the whole width, so menus highlight across.
      if (fills == 0 && r.size() == 1 && !r[0].pl.pane) r[0].pl.width += spare, spare = 0;
      int x = 0;
      for (Entry& e : r) {
        OsdPlace& pl = e.pl;
        if (fills && (d.items[pl.item].flags & OSDI_FILL)) {
          int share = spare / fills--;
          pl.width += share;
          spare -= share;
        }
        pl.col = x;
        pl.row = y;
        pl.width = std::min(pl.width, inner - x);
        if (!pl.pane) pl.depth = depth;
        x += pl.width + (grid ? 1 : 0);
        const int at = static_cast<int>(out.places.size());
        out.places.push_back(pl);
        if (pl.pane) append(out, at, e.inner);
      }
      y += depth + (grid ? 1 : 0);
    }
    out.width = inner;
    out.depth = y - (grid ? 1 : 0);
    return true;
  }

  // The child's places follow its pane's, moved to the pane's content.
  void append(Block& out, int at, const Block& inner) {
    const OsdPlace box = out.places[at];
    const OsdDialog& cd = *find(box.paneIdentity);
    const bool isBox = itemAt(box).flags & OSDI_BOX;
    const int scroll = isBox ? boxScroll(box.paneIdentity, box, inner) : 0;
    out.places[at].boxScroll = scroll;
    out.places[at].boxTop = box.row + chromeTop(cd);
    out.places[at].boxContent = inner.depth;
    const int base = static_cast<int>(out.places.size());
    const int down = box.row + chromeTop(cd) - scroll;
    for (OsdPlace q : inner.places) {
      q.col += box.col + ((cd.flags & OSD_BORDER) ? 1 : 0);
      q.row += down;
      q.boxTop += down;
      q.box = q.box >= 0 ? q.box + base : (isBox ? at : -1);
      q.parentPane = q.parentPane >= 0 ? q.parentPane + base : at;
      out.places.push_back(q);
    }
  }

  const OsdItem& itemAt(const OsdPlace& pl) { return find(pl.dialog)->items[pl.item]; }
};

void layoutMenuLine(Editor& ed, OsdPopup& p, const OsdDialog& d) {
  int col = 0;
  for (int i = 0; i < static_cast<int>(d.items.size()); ++i) {
    const OsdItem& it = d.items[i];
    if (it.flags & OSDI_DISABLED) continue;
    int w = menuItemWidth(it);
    p.places.push_back({i, col, 0, w, 1, d.identity});
    col += w;
  }
  p.x = p.y = 0;
  p.width = ed.curFrame->width;
  p.height = 1;
  p.contentDepth = 1;
}

// Where a dialog goes: given, hanging from the item that opened it, or centred.
void position(Editor& ed, OsdPopup& p, const OsdDialog& d) {
  Frame& fr = *ed.curFrame;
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
      p.x = contentLeft(par) + at->col + at->width - par.hscroll;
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
}

}  // namespace

OsdDialog* popupDialog(Editor& ed, const OsdPopup& p) {
  auto it = ed.osd.dialogs.find(p.identity);
  return it == ed.osd.dialogs.end() ? nullptr : &it->second;
}

OsdDialog* placeDialog(Editor& ed, const OsdPopup& p, int place) {
  if (place < 0 || place >= static_cast<int>(p.places.size())) return nullptr;
  auto it = ed.osd.dialogs.find(p.places[place].dialog);
  return it == ed.osd.dialogs.end() ? nullptr : &it->second;
}

const OsdItem* placeItem(Editor& ed, const OsdPopup& p, int place) {
  OsdDialog* d = placeDialog(ed, p, place);
  if (!d) return nullptr;
  int i = p.places[place].item;
  return i < static_cast<int>(d->items.size()) ? &d->items[i] : nullptr;
}

int paneOf(const OsdItem& it) { return (it.flags & OSDI_CHILD) ? it.argument : -1; }

int menuItemWidth(const OsdItem& it) { return static_cast<int>(osdShownText(it).size()) + 2; }

bool selectable(const OsdItem& it) {
  if (paneOf(it) >= 0) return false;  // the pane's own items are
  return !(it.flags & (OSDI_LABEL | OSDI_SEP));
}

int contentLeft(const OsdPopup& p) { return p.x + ((p.flags & OSD_BORDER) ? 1 : 0); }
int contentTop(const OsdPopup& p) { return p.y + ((p.flags & OSD_BORDER) ? 1 : 0) + ((p.flags & OSD_TITLE) ? 1 : 0); }
int contentColumns(const OsdPopup& p) { return p.width - ((p.flags & OSD_BORDER) ? 2 : 0); }
int contentRows(const OsdPopup& p) {
  return p.height - ((p.flags & OSD_BORDER) ? 2 : 0) - ((p.flags & OSD_TITLE) ? 1 : 0);
}

bool layoutPopup(Editor& ed, OsdPopup& p) {
  OsdDialog* dp = popupDialog(ed, p);
  p.cycle = p.missing = -1;
  if (!dp) return false;
  const OsdDialog& d = *dp;
  Layout lay{ed, p, -1, 0, {}};
  if (const OsdItem* cur = placeItem(ed, p, p.current))
    lay.curDialog = p.places[p.current].dialog, lay.curItem = cur->number;
  const int oldCurrent = p.current;
  p.flags = d.flags;
  p.places.clear();
  Frame& fr = *ed.curFrame;
  if (p.menuLine) {
    layoutMenuLine(ed, p, d);
    return !p.places.empty();
  }
  const int chrome = chromeWidth(d), title = (d.flags & OSD_TITLE) ? 1 : 0;
  // A dialog may be wider than the screen only when its limits say so; it
  // then scrolls sideways.
  const int maxW = std::max(1, limitOf(d.maxWidth, fr.width) - chrome);
  const int maxD = std::max(1, limitOf(d.maxDepth, fr.lastRow) - chrome - title);
  Block block;
  block.width = std::max(d.minWidth - chrome, 0);
  if (title) block.width = std::max<int>(block.width, static_cast<int>(d.title.size()));
  if (!lay.content(d, maxW, block)) {
    p.cycle = lay.cycle;
    p.missing = lay.missing;
    return false;
  }
  p.places = std::move(block.places);
  p.contentDepth = block.depth;
  p.contentWidth = block.width;
  int shown = std::min(std::max(p.contentDepth, d.minDepth - chrome - title), maxD);
  p.width = block.width + chrome;
  p.height = shown + chrome + title;
  position(ed, p, d);
  // The current item stays current when the places around it change.
  p.current = oldCurrent;
  for (int i = 0; i < static_cast<int>(p.places.size()); ++i)
    if (const OsdItem* it = placeItem(ed, p, i); it && p.places[i].dialog == lay.curDialog && it->number == lay.curItem)
      p.current = i;
  if (p.current >= static_cast<int>(p.places.size())) p.current = static_cast<int>(p.places.size()) - 1;
  scrollToCurrent(p);
  return true;
}

void scrollToCurrent(OsdPopup& p) {
  const int rows = std::max(contentRows(p), 1), cols = std::max(contentColumns(p), 1);
  p.scroll = std::clamp(p.scroll, 0, std::max(0, p.contentDepth - rows));
  p.hscroll = std::clamp(p.hscroll, 0, std::max(0, p.contentWidth - cols));
  if (p.current < 0 || p.menuLine) return;
  // The view follows the current item when it moves or the dialog changes
  // size; otherwise it stays where the user scrolled it.
  if (p.followed == p.current && p.followedWidth == p.width && p.followedHeight == p.height) return;
  p.followed = p.current, p.followedWidth = p.width, p.followedHeight = p.height;
  const OsdPlace& pl = p.places[p.current];
  if (pl.row < p.scroll)
    p.scroll = pl.row;
  else if (pl.row + pl.depth > p.scroll + rows)
    p.scroll = std::max(0, pl.row + pl.depth - rows);
  const int w = std::min(pl.width, cols);
  if (pl.col < p.hscroll)
    p.hscroll = pl.col;
  else if (pl.col + w > p.hscroll + cols)
    p.hscroll = pl.col + w - cols;
}

bool placeShown(const OsdPopup& p, int place) {
  const OsdPlace& pl = p.places[place];
  if (pl.box < 0) return true;
  const OsdPlace& box = p.places[pl.box];
  return pl.row >= box.boxTop && pl.row + pl.depth <= box.boxTop + box.boxDepth && placeShown(p, pl.box);
}

int placeAt(const OsdPopup& p, int row, int col) {
  if (row < p.y || row >= p.y + p.height || col < p.x || col >= p.x + p.width) return -1;
  int r = row - contentTop(p) + p.scroll, c = col - contentLeft(p) + p.hscroll;
  // The innermost place wins: a pane's items come after the pane.
  for (int i = static_cast<int>(p.places.size()) - 1; i >= 0; --i) {
    const OsdPlace& pl = p.places[i];
    if (r >= pl.row && r < pl.row + pl.depth && c >= pl.col && c < pl.col + pl.width && placeShown(p, i)) return i;
  }
  return -1;
}

}  // namespace jo
