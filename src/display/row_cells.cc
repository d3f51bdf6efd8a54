// Expanding a line into the cells of its row.
#include "display/row_cells.hh"

#include <algorithm>

#include "core/buffer.hh"
#include "core/editor.hh"
#include "core/frame_view.hh"
#include "display/display_state.hh"
#include "hilight/hilight_scan.hh"
#include "search/search_state.hh"

namespace jo {
namespace {

const char kHex[] = "0123456789ABCDEF";

bool printable(const Editor& ed, unsigned char c) { return ed.search.tables.displayClass[c] & DCLASS_DISPLAY; }

bool hasFontEffects(const DisplayState& ds, uint16_t sv) {
  int idx = sv & 0x0fff;
  int s = idx >> 3;
  if (s >= static_cast<int>(ds.schemes.size())) s = 0;
  return (ds.schemes[s][idx & 7] >> 16) & 0x13;
}

}  // namespace

uint16_t lineScheme(const Buffer& bp, const Line* lp) {
  int slot = (lp->flags & LINE_SCHEME_MASK) >> 12;
  if (slot && bp.lineSchemes[slot]) return bp.lineSchemes[slot];
  return bp.scheme;
}

bool RowRegion::covers(int i) const {
  const bool start = marks & ROW_REGION_START, end = marks & ROW_REGION_END;
  if (marks & ROW_REGION_IN) return true;
  if (start && end) return i >= startOff && i < endOff;
  if (start) return i >= startOff;
  if (end) return i < endOff;
  return false;
}

void appendCharCells(const Editor& ed, unsigned char c, uint16_t s, int tab, RowCells& out) {
  const DisplayState& ds = ed.display;
  if (c == '\t') {
    int w = tab - out.size() % tab;
    out.put(static_cast<uint8_t>(ds.windowChars[61]), s);
    for (int k = 1; k < w; ++k) out.put(' ', s);
  } else if (c == ' ') {
    out.put(static_cast<uint8_t>(ds.windowChars[63]), s);
  } else if (printable(ed, c)) {
    out.put(c, s);
  } else if (c < 0x20) {
    out.put('^', s);
    out.put(static_cast<uint8_t>(c ^ 0x40), s);
  } else {
    out.put('\\', s);
    out.put('x', s);
    out.put(static_cast<uint8_t>(kHex[c >> 4]), s);
    out.put(static_cast<uint8_t>(kHex[c & 15]), s);
  }
}

void expandLineCells(const Editor& ed, const Line* lp, const std::vector<HlRun>* runs, uint16_t base, uint16_t variant,
                     const RowRegion& region, int tab, int limit, RowCells& out) {
  auto schemeAt = [&](uint16_t s, int off) {
    return static_cast<uint16_t>(s + variant + (region.covers(off) ? 4 : 0));
  };
  if (!runs) {
    for (int i = 0; i < lp->length && out.size() < limit; ++i)
      appendCharCells(ed, lp->uat(i), schemeAt(base, i), tab, out);
    return;
  }
  for (const HlRun& r : *runs) {
    if (out.size() >= limit) break;
    if (r.text) {
      const uint16_t s = schemeAt(r.scheme, r.begin);
      for (unsigned char c : *r.text) appendCharCells(ed, c, s, tab, out);
      continue;
    }
    for (int i = r.begin; i < r.end && out.size() < limit; ++i)
      appendCharCells(ed, lp->uat(i), schemeAt(r.scheme, i), tab, out);
  }
}

int hilightedColumn(const Editor& ed, const Line* lp, const std::vector<HlRun>& runs, int off, int tab) {
  RowCells cells;
  RowRegion none;
  for (const HlRun& r : runs) {
    if (r.begin >= off) break;
    if (r.text) {
      for (unsigned char c : *r.text) appendCharCells(ed, c, 0, tab, cells);
      continue;
    }
    for (int i = r.begin; i < r.end && i < off; ++i) appendCharCells(ed, lp->uat(i), 0, tab, cells);
  }
  (void)none;
  return cells.size();
}

RowCells composeTextRow(const Editor& ed, const Window& wp, const Line* lp, bool dotRow, const RowRegion& region,
                        const std::vector<HlRun>* runs, uint16_t tail) {
  const DisplayState& ds = ed.display;
  const Buffer& bp = *wp.buffer;
  const int w = wp.width;
  RowCells row;
  row.chars.assign(w, ' ');
  const uint16_t variant = dotRow ? 2 : 0;
  row.lastScheme = static_cast<uint16_t>(bp.scheme + variant);
  row.schemes.assign(w, row.lastScheme);
  if (!lp) {
    for (int c = 0; c < w; ++c) row.schemes[c] = static_cast<uint16_t>(bp.scheme | kSchemePad);
    row.drawnLength = 0;
    return row;
  }
  const uint16_t base = lineScheme(bp, lp);
  const int s = dotRow ? wp.lineScroll : wp.scroll;
  const int limit = s + w + 1;
  const int tab = bp.tabWidth ? bp.tabWidth : 8;
  RowCells rb;
  rb.chars.reserve(std::min<int>(lp->length * 4, limit) + 8);
  rb.schemes.reserve(std::min<int>(lp->length * 4, limit) + 8);
  expandLineCells(ed, lp, runs, base, variant, region, tab, limit, rb);
  const int len = rb.size();
  // The tail of a region row continues the region.
  const bool tailInRegion =
      (region.marks & ROW_REGION_IN) ||
      ((region.marks & ROW_REGION_START) && !(region.marks & ROW_REGION_END) && lp->length >= region.startOff);
  const uint16_t tailBase = runs ? tail : base;
  const uint16_t last = static_cast<uint16_t>(tailBase + variant + (tailInRegion ? 4 : 0));
  row.lastScheme = last;
  const int shown = len - s;
  for (int c = 0; c < w && c < shown; ++c) {
    row.chars[c] = rb.chars[s + c];
    row.schemes[c] = rb.schemes[s + c];
  }
  if (s > 0 && len > s) {
    row.chars[0] = static_cast<uint8_t>(ds.windowChars[57]);
    row.schemes[0] = ds.truncScheme;
  }
  if (shown >= 0 && shown < w) {
    const bool head = lp == bp.head;
    row.chars[shown] = head ? ' ' : static_cast<uint8_t>(ds.windowChars[62]);
    row.schemes[shown] = static_cast<uint16_t>(last | (hasFontEffects(ds, last) ? kSchemePad : 0));
    for (int c = shown + 1; c < w; ++c) row.schemes[c] = static_cast<uint16_t>(last | kSchemePad);
  } else if (shown > w) {
    row.chars[w - 1] = static_cast<uint8_t>(ds.windowChars[58]);
    row.schemes[w - 1] = ds.truncScheme;
  }
  if (shown < 0)
    for (int c = 0; c < w; ++c) row.schemes[c] = static_cast<uint16_t>(last | kSchemePad);
  row.drawnLength = std::clamp(shown + 1, 0, w);
  return row;
}

}  // namespace jo
