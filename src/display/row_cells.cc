// Expanding a line into the cells of its row.
#include "display/row_cells.hh"

#include <algorithm>

#include "core/buffer.hh"
#include "core/editor.hh"
#include "core/frame_view.hh"
#include "core/utf8_chars.hh"
#include "display/display_state.hh"
#include "hilight/hilight_scan.hh"
#include "platform/glyph.hh"
#include "search/search_state.hh"

namespace jo {
namespace {

const char kHex[] = "0123456789ABCDEF";

// charWidth in the screen update tests the same bit. The two must agree, or the cursor's column
// drifts from the cells drawn.
bool printable(const Editor& ed, unsigned char c) { return ed.search.tables.displayClass[c] & DCLASS_DISPLAY; }

// The low 12 bits of a scheme value are the scheme number times 8 plus a variant: 0x2b is scheme
// 5, variant 3. A number past the table falls back to scheme 0.
bool hasFontEffects(const DisplayState& ds, uint16_t sv) {
  int idx = sv & 0x0fff;
  int s = idx >> 3;
  if (s >= static_cast<int>(ds.schemes.size())) s = 0;
  return (ds.schemes[s][idx & 7] >> 16) & 0x13;
}

// Goes from the high digit down and keeps leading zeros: 0x0A in 2 digits gives 0A.
void putHex(RowCells& out, uint32_t v, int digits, uint16_t s) {
  for (int k = digits - 1; k >= 0; --k) out.put(static_cast<uint8_t>(kHex[(v >> (4 * k)) & 15]), s);
}

// A character of UTF-8 text from a multi-byte sequence on: itself in one or
// two cells, or the escaped form of what the terminal must not receive.
void appendUtf8Cells(const unsigned char* p, const Utf8Char& ch, uint16_t s, RowCells& out) {
  switch (ch.kind) {
    case Utf8Char::Kind::Invalid:
      out.put('\\', s);
      out.put('x', s);
      putHex(out, p[0], 2, s);
      return;
    case Utf8Char::Kind::Escaped:
      out.put('\\', s);
      out.put('u', s);
      // ch.width counts the backslash and the u as well, so a width of 6 leaves 4 digits. utf8Step
      // adds the same width when it computes columns.
      putHex(out, ch.cp, ch.width - 2, s);
      return;
    case Utf8Char::Kind::Text:
    case Utf8Char::Kind::Mark:
      break;
  }
  const bool wide = ch.width > 1;
  uint32_t g;
  if (ch.kind == Utf8Char::Kind::Mark) {
    // A mark with no character before it gets a blank as its base, so that it has a cell to sit
    // on.
    std::string text(1, ' ');
    text.append(reinterpret_cast<const char*>(p), ch.len);
    g = clusterGlyph(text, wide);
  } else if (!ch.joined) {
    // A single code point fits into the glyph value itself; a joined sequence goes through
    // clusterGlyph.
    g = kGlyphUnicode | (wide ? kGlyphWide : 0) | ch.cp;
  } else {
    g = clusterGlyph({reinterpret_cast<const char*>(p), static_cast<size_t>(ch.len)}, wide);
  }
  out.put(g, s);
  // The tail takes an entry of its own, so size() still counts columns, which the tab stops and
  // the scrolling rely on.
  if (wide) out.put(kGlyphWideTail, s);
  out.glyphs = true;
}

// Half a wide character, cut off by the window's edge, a scroll or a mark,
// shows as a blank.
void blankBrokenHalves(RowCells& row) {
  // This also catches a truncation mark that composeTextRow wrote over one half, which leaves the
  // other half alone beside it.
  const int w = row.size();
  for (int c = 0; c < w; ++c) {
    const uint32_t g = row.chars[c];
    if (isByteGlyph(g)) continue;
    if ((g & kGlyphWideTail) && (c == 0 || !(row.chars[c - 1] & kGlyphWide)))
      row.chars[c] = ' ';
    else if ((g & kGlyphWide) && (c + 1 >= w || row.chars[c + 1] != kGlyphWideTail))
      row.chars[c] = ' ';
  }
}

}  // namespace

// The slot sits in the flags from bit 12 up, so slot 3 reads as 0x3000. Slot 0, or a slot without
// a scheme, means the buffer's scheme.
uint16_t lineScheme(const Buffer& bp, const Line* lp) {
  int slot = (lp->flags & LINE_SCHEME_MASK) >> 12;
  if (slot && bp.lineSchemes[slot]) return bp.lineSchemes[slot];
  return bp.scheme;
}

// The end offset is exclusive: with both bits set and offsets 3 and 7, bytes 3 to 6 are covered. A
// start row runs on to the line's end, an end row from the line's beginning.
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
    // The tab stop comes from out.size(), so out must hold the text from column 0 on, unscrolled.
    // At size 10 with tabs of 8 this gives 8 - 2 = 6 cells.
    int w = tab - out.size() % tab;
    out.put(static_cast<uint8_t>(ds.windowChars[61]), s);
    for (int k = 1; k < w; ++k) out.put(' ', s);
  } else if (c == ' ') {
    out.put(static_cast<uint8_t>(ds.windowChars[63]), s);
  } else if (printable(ed, c)) {
    out.put(c, s);
  } else if (c < 0x20) {
    out.put('^', s);
    // Flipping bit 6 turns a control code into its letter: 0x01 shows as ^A.
    out.put(static_cast<uint8_t>(c ^ 0x40), s);
  } else {
    out.put('\\', s);
    out.put('x', s);
    out.put(static_cast<uint8_t>(kHex[c >> 4]), s);
    out.put(static_cast<uint8_t>(kHex[c & 15]), s);
  }
}

int appendTextCells(const Editor& ed, const unsigned char* text, int n, int i, bool utf8, uint16_t s, int tab,
                    RowCells& out) {
  const unsigned char c = text[i];
  // A plain byte followed by another plain byte can't carry combining marks, so it needs no
  // decoding. Before a byte of 0x80 or more it might, and is decoded.
  if (!utf8 || (c < 0x80 && (i + 1 >= n || text[i + 1] < 0x80))) {
    appendCharCells(ed, c, s, tab, out);
    return 1;
  }
  const Utf8Char ch = utf8CharAt(text + i, n - i);
  // A plain character that turns out to stand alone still goes this way, for the sake of tabs and
  // control codes.
  if (c < 0x80 && ch.len == 1)
    appendCharCells(ed, c, s, tab, out);
  else
    appendUtf8Cells(text + i, ch, s, out);
  return ch.len;
}

// The limit is tested between characters, so the last one, or a replacement text, may run past it.
// Callers must cope with more than limit cells.
void expandLineCells(const Editor& ed, const Buffer& bp, const Line* lp, const std::vector<HlRun>* runs, uint16_t base,
                     uint16_t variant, const RowRegion& region, int limit, RowCells& out) {
  const int tab = bp.tabWidth ? bp.tabWidth : 8;
  auto schemeAt = [&](uint16_t s, int off) {
    // The parts add up within the low three bits: scheme value 40 on the dot's row (variant 2) and
    // inside the region becomes 46.
    return static_cast<uint16_t>(s + variant + (region.marks && region.covers(off) ? 4 : 0));
  };
  const auto* text = reinterpret_cast<const unsigned char*>(lp->text());
  const int n = lp->length;
  if (!isUtf8(bp)) {
    if (!runs) {
      for (int i = 0; i < n && out.size() < limit; ++i) appendCharCells(ed, text[i], schemeAt(base, i), tab, out);
      return;
    }
    for (const HlRun& r : *runs) {
      if (out.size() >= limit) break;
      if (r.text) {
        // Replacement text has no source offsets of its own, so it takes its region test from the
        // start of the run it replaces.
        const uint16_t s = schemeAt(r.scheme, r.begin);
        for (unsigned char c : *r.text) appendCharCells(ed, c, s, tab, out);
        continue;
      }
      for (int i = r.begin; i < r.end && out.size() < limit; ++i)
        appendCharCells(ed, text[i], schemeAt(r.scheme, i), tab, out);
    }
    return;
  }
  if (!runs) {
    for (int i = 0; i < n && out.size() < limit;) {
      if (text[i] < 0x80 && (i + 1 >= n || text[i + 1] < 0x80)) {
        appendCharCells(ed, text[i], schemeAt(base, i), tab, out);
        ++i;
      } else {
        i += appendTextCells(ed, text, n, i, true, schemeAt(base, i), tab, out);
      }
    }
    return;
  }
  // A run may end inside a character: the character is drawn whole, in the
  // scheme of its first byte, and the next run goes on after it.
  int next = 0;
  for (const HlRun& r : *runs) {
    if (out.size() >= limit) break;
    if (r.text) {
      const uint16_t s = schemeAt(r.scheme, r.begin);
      const auto* rt = reinterpret_cast<const unsigned char*>(r.text->data());
      const int rn = static_cast<int>(r.text->size());
      for (int k = 0; k < rn;) k += appendTextCells(ed, rt, rn, k, true, s, tab, out);
      // Moves past the replaced source bytes, so that a following run doesn't draw them again.
      next = std::max(next, r.end);
      continue;
    }
    // If a run ends at 5 inside a character of bytes 4 to 6, next becomes 7 and the following run
    // starts there instead of at 5.
    for (int i = std::max(next, r.begin); i < r.end && out.size() < limit; i = next)
      next = i + appendTextCells(ed, text, n, i, true, schemeAt(r.scheme, i), tab, out);
  }
}

// Lays the runs out the way expandLineCells does and counts the cells; the schemes don't matter
// and are 0. An offset inside a replaced stretch gives the column after the whole replacement, an
// offset at its start the column before it.
int hilightedColumn(const Editor& ed, const Buffer& bp, const Line* lp, const std::vector<HlRun>& runs, int off) {
  const int tab = bp.tabWidth ? bp.tabWidth : 8;
  RowCells cells;
  const auto* text = reinterpret_cast<const unsigned char*>(lp->text());
  const int n = lp->length;
  const bool utf8 = isUtf8(bp);
  int next = 0;
  for (const HlRun& r : runs) {
    if (r.begin >= off) break;
    if (r.text) {
      const auto* rt = reinterpret_cast<const unsigned char*>(r.text->data());
      const int rn = static_cast<int>(r.text->size());
      for (int k = 0; k < rn;) k += appendTextCells(ed, rt, rn, k, utf8, 0, tab, cells);
      next = std::max(next, r.end);
      continue;
    }
    for (int i = std::max(next, r.begin); i < r.end && i < off; i = next)
      next = i + appendTextCells(ed, text, n, i, utf8, 0, tab, cells);
  }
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
  // The dot's row scrolls by an offset of its own, which computeCursor sets to keep the cursor in
  // view.
  const int s = dotRow ? wp.lineScroll : wp.scroll;
  // One cell past the right edge is enough to tell a cut line from one that just fits: with s = 10
  // and w = 80, up to 91 cells leave shown at 81.
  const int limit = s + w + 1;
  RowCells rb;
  rb.chars.reserve(std::min<int>(lp->length * 4, limit) + 8);
  rb.schemes.reserve(std::min<int>(lp->length * 4, limit) + 8);
  expandLineCells(ed, bp, lp, runs, base, variant, region, limit, rb);
  row.glyphs = rb.glyphs;
  const int len = rb.size();
  // The tail of a region row continues the region.
  const bool tailInRegion =
      (region.marks & ROW_REGION_IN) ||
      ((region.marks & ROW_REGION_START) && !(region.marks & ROW_REGION_END) && lp->length >= region.startOff);
  const uint16_t tailBase = runs ? tail : base;
  const uint16_t last = static_cast<uint16_t>(tailBase + variant + (tailInRegion ? 4 : 0));
  row.lastScheme = last;
  // The cells right of the scroll offset; negative when the line ends left of the window.
  const int shown = len - s;
  for (int c = 0; c < w && c < shown; ++c) {
    row.chars[c] = rb.chars[s + c];
    row.schemes[c] = rb.schemes[s + c];
  }
  if (s > 0 && len > s) {
    row.chars[0] = static_cast<uint8_t>(ds.windowChars[57]);
    row.schemes[0] = ds.truncScheme;
  }
  // The end-of-line mark goes right after the text. A line that fills the width exactly gets
  // neither this mark nor the truncation mark below.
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
  // Has to follow the truncation marks, since these can cut a wide character in two.
  if (row.glyphs) blankBrokenHalves(row);
  // The mark counts too: 20 cells shown give 21, a full row stays at w, and a line scrolled out of
  // view gives 0.
  row.drawnLength = std::clamp(shown + 1, 0, w);
  return row;
}

}  // namespace jo
