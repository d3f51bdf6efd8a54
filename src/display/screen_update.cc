// The update pass: reframing, horizontal scrolling, text rows, mode lines,
// scroll bars and the cursor, all through the frame's virtual screen.
#include "display/screen_update.hh"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/build_options.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "core/key_source.hh"
#include "core/loop.hh"
#include "core/utf8_chars.hh"
#include "display/colors.hh"
#include "display/display_state.hh"
#include "display/frames.hh"
#include "display/message_line.hh"
#include "display/mode_line.hh"
#include "display/region_display.hh"
#include "display/row_cells.hh"
#include "display/window_chars.hh"
#include "display/windows.hh"
#include "hilight/hilight_cache.hh"
#include "platform/glyph.hh"
#include "platform/platform.hh"
#include "search/search_state.hh"

namespace jo {
namespace {

// The flags of the scroll bar's parts. On their own, or with the mode line's flag, they don't make
// redrawFrame go over the text rows.
constexpr uint32_t kBarBits = 0x7F00;

// The display class of the character tables decides what shows as itself;
// set-char-mask can change it.
bool printable(const Editor& ed, unsigned char c) { return ed.search.tables.displayClass[c] & DCLASS_DISPLAY; }

// Must give the number of cells appendCharCells puts: ^A takes 2, \x9F takes 4, and a tab at
// column 10 with tabs of 8 takes 6.
int charWidth(const Editor& ed, unsigned char c, int col, int tab) {
  if (c == '\t') return tab - col % tab;
  if (printable(ed, c)) return 1;
  return c < 0x20 ? 2 : 4;
}

// A width of 0 means 8, which also keeps charWidth from dividing by zero.
int tabOf(const Buffer* bp) { return bp && bp->tabWidth ? bp->tabWidth : 8; }

// Moves col past the character at offset i of UTF-8 text as the row's
// cells show it; returns the character's length.
int utf8Step(const Editor& ed, const unsigned char* text, int n, int i, int tab, int& col) {
  if (text[i] < 0x80 && (i + 1 >= n || text[i + 1] < 0x80)) {
    col += charWidth(ed, text[i], col, tab);
    return 1;
  }
  const Utf8Char ch = utf8CharAt(text + i, n - i);
  // The same split as in appendTextCells: a plain character standing alone is measured by the
  // table, anything else by its decoded width.
  col += text[i] < 0x80 && ch.len == 1 ? charWidth(ed, text[i], col, tab) : ch.width;
  return ch.len;
}

// Renders one text row of a window (lp null: below the buffer's end);
// runs are the line's hilight runs, when it has them.
void renderTextRow(Editor& ed, Window& wp, int row, const Line* lp, bool dotRow, bool force,
                   const std::vector<HlRun>* runs, uint16_t tail = 0) {
  Frame& fr = *ed.curFrame;
  RowRecord& rec = fr.view.rows[row];
  const DisplayState& ds = ed.display;
  // The two offsets belong to the whole region; the row's own marks decide whether they apply to
  // it.
  RowRegion region{static_cast<uint16_t>(rec.kind & ROW_REGION), ds.regionStartOff, ds.regionEndOff};
  RowCells cells = composeTextRow(ed, wp, lp, dotRow, region, runs, tail);
  rec.drawnLength = cells.drawnLength;
  putScreenCells(ed, row, wp.leftCol, cells.chars.data(), cells.schemes.data(), wp.width, force, !cells.glyphs);
  // What the row now shows is noted for drawTextRows, which compares it on the next pass.
  // Rebuilding kind keeps the region marks and drops ROW_REDRAW.
  rec.owner = &wp;
  rec.line = lp;
  rec.empty = lp == nullptr;
  rec.lastScheme = cells.lastScheme;
  rec.kind = static_cast<uint16_t>((rec.kind & ROW_REGION) | ROW_TEXT | (dotRow ? ROW_DOT : 0));
}

// A line's end takes the scheme of a bracket or continuation left open, else
// the table's own.
uint16_t tailScheme(const HlContext& cx, const HlState& end) {
  // Table 0 in a state stands for the buffer's own table.
  const HilightTable* open = cx.tables[end.openTable ? end.openTable : cx.bufferTable].get();
  if (end.open != HL_OPEN_NONE && open && end.openToken < open->tokens.size())
    return open->tokens[end.openToken].scheme;
  const HilightTable* t = cx.tables[end.table ? end.table : cx.bufferTable].get();
  return t ? t->scheme : 0;
}

// Walks down from the top line, carrying the hilight state from the end of one line to the start
// of the next. Rows that need no redraw still pass the state on, so the walk can't skip them.
void drawTextRows(Editor& ed, Window& wp, Line* top, bool force) {
  Frame& fr = *ed.curFrame;
  Buffer& bp = *wp.buffer;
  const uint32_t fl = wp.updateFlags;
  const bool all = force || (fl & (UPD_RESIZE | UPD_HARD));
  const std::optional<HlContext> hl = kHasHil ? hilightContext(ed, bp) : std::nullopt;
  HlState carry{};
  std::vector<HlRun> runs;
  const DisplayState& ds = ed.display;
  const int markScheme = ds.spellMark.schemeFor ? ds.spellMark.schemeFor(ed, bp) : -1;
  // Every character takes a cell at least: words that start past the
  // window's right edge are not seen.
  auto markUpto = [&](bool dotRow) { return (dotRow ? wp.lineScroll : wp.scroll) + wp.width + 1; };
  Line* lp = top;
  int32_t no = wp.topLineNo;
  if (hl) carry = lineStartState(ed, bp, lp, no);
  for (int r = 0; r < wp.depth; ++r, ++no) {
    int row = wp.topRow + r;
    if (row >= fr.lastRow) break;
    RowRecord& rec = fr.view.rows[row];
    // The head line, which follows the last text line, counts as below the end unless the dot is
    // on it. With 3 lines, numbers 0 to 2 are text and 3 is the head.
    const bool past = no > bp.lineCount || (no == bp.lineCount && lp == bp.head && wp.dotLine != bp.head);
    const Line* shownLine = past ? nullptr : lp;
    const bool dotRow = lp == wp.dotLine && !past;
    // A row is drawn again when it belonged to another window, when the dot came or left, or when
    // it shows a different line. Comparing line pointers is what notices scrolling and inserted
    // lines.
    bool redraw = all || rec.owner != &wp || ((rec.kind & ROW_DOT) != 0) != dotRow ||
                  (dotRow && (fl & UPD_LINE_SCROLL)) || (rec.kind & ROW_REDRAW) || rec.line != shownLine ||
                  (shownLine && (shownLine->flags & LINE_CHANGED));
    if (!shownLine && rec.empty && rec.owner == &wp && !all && !(rec.kind & ROW_REDRAW)) redraw = false;
    if (hl && shownLine) {
      // A row is redrawn when the state it starts with changed.
      if (rec.hlState != carry || !rec.hlKnown) redraw = true;
      if (shownLine->flags & LINE_CHANGED) noteTextChange(bp, no, no, 0);
      rec.hlState = carry;
      rec.hlKnown = true;
      HlState end;
      if (redraw) {
        runs.clear();
        end = scanCounted(ed, *hl, shownLine, carry, &runs);
        // Marks go into the runs after the scan, so they lie over the hilighting.
        if (markScheme >= 0)
          ds.spellMark.mark(ed, shownLine, markUpto(dotRow), static_cast<uint16_t>(markScheme), runs);
        renderTextRow(ed, wp, row, shownLine, dotRow, force, &runs, tailScheme(*hl, end));
        noteLineScanned(ed, bp, no, end);
      } else if (!knownStartState(ed, bp, no + 1, end)) {
        end = scanCounted(ed, *hl, shownLine, carry, nullptr);
        noteLineScanned(ed, bp, no, end);
      }
      // A bracket opened on this row changes the state of the next one, which then redraws too,
      // and so on down to the row where old and new states agree.
      carry = end;
    } else if (redraw) {
      rec.hlKnown = false;
      if (markScheme >= 0 && shownLine) {
        const uint16_t base = lineScheme(bp, shownLine);
        // Marks need runs to work on, so an unhilighted line gets a single run over its whole
        // length. Its scheme is passed as the tail too, since composeTextRow takes the tail from
        // there once runs are given.
        runs.assign(1, HlRun{0, shownLine->length, base, nullptr});
        ds.spellMark.mark(ed, shownLine, markUpto(dotRow), static_cast<uint16_t>(markScheme), runs);
        renderTextRow(ed, wp, row, shownLine, dotRow, force, &runs, base);
      } else {
        renderTextRow(ed, wp, row, shownLine, dotRow, force, nullptr);
      }
    }
    // Below the end lp stays where it is; going on from the head would start over at the first
    // line.
    if (!past) lp = lp->next;
  }
}

void drawModeLine(Editor& ed, Window& wp, bool force) {
  Frame& fr = *ed.curFrame;
  int row = wp.topRow + wp.depth;
  if (row >= fr.lastRow) return;
  std::string text = formatModeLine(ed, wp);
  wp.view.modeLineText = text;
  uint16_t sv = static_cast<uint16_t>(ed.display.modeLineScheme + (&wp == ed.curWindow() ? 2 : 0));
  std::vector<uint16_t> schemes(text.size(), sv);
  putScreenCells(ed, row, wp.leftCol, reinterpret_cast<const uint8_t*>(text.data()), schemes.data(),
                 static_cast<int>(text.size()), force);
  RowRecord& rec = fr.view.rows[row];
  rec.owner = &wp;
  rec.kind = static_cast<uint16_t>(ROW_MODE | (&wp == ed.curWindow() ? ROW_DOT : 0));
  // Without a line pointer, the row counts as changed if a text line later takes its place.
  rec.line = nullptr;
}

void computeThumb(Window& wp) {
  WindowView& v = wp.view;
  if (!(v.barFlags & 0x100)) return;
  int shaftTop = v.barEnds[1];
  int shaftEnd = v.barEnds[4];
  int L = shaftEnd - shaftTop;
  if (L < 0) L = 0;
  int d = wp.depth;
  int n = wp.buffer->lineCount + 1;
  int thumb = L, start = 0;
  // A buffer that fits the window gets a thumb as long as the shaft. Testing d < n also keeps n -
  // d from being zero below.
  if ((v.barFlags & 0x10) && d < n && L > 0) {
    thumb = std::max(1, static_cast<int>(static_cast<int64_t>(d) * L / n));
    start = static_cast<int>(static_cast<int64_t>(wp.topLineNo) * (L - thumb) / (n - d));
    start = std::clamp(start, 0, L - thumb);
  }
  int e2 = shaftTop + start, e3 = e2 + thumb;
  if (e2 != v.barEnds[2] || e3 != v.barEnds[3]) {
    // Moving the thumb changes the parts above and below it as well. drawBar sees these flags in
    // the same pass.
    wp.updateFlags |= UPD_BAR_0 << 2 | UPD_BAR_0 << 3 | UPD_BAR_0 << 4;
    v.barEnds[2] = static_cast<uint16_t>(e2);
    v.barEnds[3] = static_cast<uint16_t>(e3);
  }
}

// barEnds holds the row after each part, and a part begins where the one before it ended. An end
// that isn't below the start makes the part empty.
void drawBar(Editor& ed, Window& wp, bool force) {
  WindowView& v = wp.view;
  if (!(v.barFlags & 0x100)) return;
  const DisplayState& ds = ed.display;
  const bool two = v.barFlags & 0x01;
  const bool cur = &wp == ed.curWindow();
  const int col = wp.leftCol + wp.width;
  int start = wp.topRow;
  for (int part = 0; part < 7; ++part) {
    int end = v.barEnds[part];
    if (force || (wp.updateFlags & (UPD_BAR_0 << part))) {
      int shown = part;
      // Without a thumb its part is drawn with the shaft's characters, so the bar looks unbroken.
      if (part == 3 && !(v.barFlags & 0x10)) shown = 2;
      uint16_t sv = static_cast<uint16_t>(ds.scrollBarScheme + (cur ? 2 : 0) +
                                          (part == 3 && (v.barFlags & 0x30) == 0x30 ? 1 : 0));
      uint8_t ch[2];
      uint16_t sc[2] = {sv, sv};
      if (two) {
        ch[0] = static_cast<uint8_t>(ds.windowChars[wchars::kBarTwoColumns + 2 * shown]);
        ch[1] = static_cast<uint8_t>(ds.windowChars[wchars::kBarTwoColumns + 2 * shown + 1]);
      } else {
        ch[0] = static_cast<uint8_t>(ds.windowChars[wchars::kBarOneColumn + shown]);
      }
      for (int r = start; r < end && r < ed.curFrame->lastRow; ++r)
        putScreenCells(ed, r, col, ch, sc, two ? 2 : 1, force);
    }
    start = std::max(start, end);
  }
}

// Lines out of view keep their flag until a window shows them.
void clearChanged(Window& wp, Line* top) {
  Line* lp = top;
  for (int r = 0; r < wp.depth && lp != wp.buffer->head; ++r, lp = lp->next)
    lp->flags &= static_cast<uint16_t>(~LINE_CHANGED);
}

bool reframe(Window& wp) {
  const Buffer& bp = *wp.buffer;
  int depth = std::max<int>(wp.depth, 1);
  bool needed = (wp.updateFlags & UPD_REFRAME) || wp.dotLineNo < wp.topLineNo || wp.dotLineNo >= wp.topLineNo + depth;
  if (!needed) return false;
  int k = wp.view.reframeRow;
  int r = k >= 1 ? std::min(k - 1, depth - 1) : k < 0 ? std::max(depth + k, 0) : depth / 2;
  int top = std::max(wp.dotLineNo - r, 0);
  (void)bp;
  if (top != wp.topLineNo) {
    wp.topLineNo = top;
    wp.updateFlags |= UPD_NEW_TOP;
  }
  return true;
}

// Flags the poked rows and the windows they cross, since redrawFrame passes over a window without
// flags. The message line belongs to no window and is drawn right here.
void restorePokeArea(Editor& ed, Frame& fr) {
  FrameView& v = fr.view;
  if (!v.pokeSet) return;
  for (int r = v.pokeTop; r <= v.pokeBottom && r <= fr.lastRow; ++r) {
    if (r == fr.lastRow) {
      renderMessageLine(ed, true);
      continue;
    }
    fr.view.rows[r].kind |= ROW_REDRAW;
  }
  for (Window* wp = fr.windows; wp; wp = wp->next) {
    int top = wp->topRow, bottom = wp->topRow + wp->view.totalHeight - 1;
    if (bottom < v.pokeTop || top > v.pokeBottom) continue;
    int left = wp->leftCol, right = wp->leftCol + wp->view.totalWidth - 1;
    if (right < v.pokeLeft || left > v.pokeRight) continue;
    wp->updateFlags |= UPD_LINES;
    // A poke that reaches below the text rows has hit the mode line, one that reaches right of the
    // text the scroll bar.
    if (v.pokeBottom >= top + wp->depth) wp->updateFlags |= UPD_MODE;
    if (v.pokeRight >= left + wp->width) wp->updateFlags |= kBarBits;
  }
  v.pokeSet = false;
}

}  // namespace

// An offset inside a character gives the column after it. In UTF-8 the step gets the full length,
// not the cut one, so marks that follow are still taken with their character.
int lineColumn(const Editor& ed, const Buffer& bp, const Line* lp, int off) {
  const int tab = tabOf(&bp);
  const auto* text = reinterpret_cast<const unsigned char*>(lp->text());
  const int n = std::min<int>(off, lp->length);
  int col = 0;
  if (!isUtf8(bp)) {
    for (int i = 0; i < n; ++i) col += charWidth(ed, text[i], col, tab);
    return col;
  }
  for (int i = 0; i < n;) i += utf8Step(ed, text, lp->length, i, tab, col);
  return col;
}

// The inverse of lineColumn. A column within a tab or a wide character gives that character's
// offset: in a, tab, b with tabs of 8, column 5 gives 1. Past the text it gives the length.
int offsetAtColumn(const Editor& ed, const Buffer& bp, const Line* lp, int col) {
  const int tab = tabOf(&bp);
  const auto* text = reinterpret_cast<const unsigned char*>(lp->text());
  const bool utf8 = isUtf8(bp);
  int c = 0;
  for (int i = 0; i < lp->length;) {
    int nc = c;
    const int len = utf8 ? utf8Step(ed, text, lp->length, i, tab, nc) : (nc += charWidth(ed, text[i], c, tab), 1);
    if (nc > col) return i;
    c = nc;
    i += len;
  }
  return lp->length;
}

int displayColumn(const Editor& ed, const Window& wp, int off) { return lineColumn(ed, *wp.buffer, wp.dotLine, off); }

Line* lineNear(const Buffer& bp, Line* known, int32_t knownNo, int32_t no) {
  if (no <= 0) return bp.head->next;
  if (no >= bp.lineCount) return bp.head;
  int32_t dKnown = known ? std::abs(no - knownNo) : INT32_MAX;
  int32_t dStart = no, dEnd = bp.lineCount - no;
  Line* lp;
  int32_t at;
  if (dKnown <= dStart && dKnown <= dEnd) {
    lp = known;
    at = knownNo;
  } else if (dStart <= dEnd) {
    lp = bp.head->next;
    at = 0;
  } else {
    lp = bp.head;
    at = bp.lineCount;
  }
  while (at < no) lp = lp->next, ++at;
  while (at > no) lp = lp->prev, --at;
  return lp;
}

// Rows only grow; new cells are blanks in scheme 0. Growing can move the row records, so
// redrawFrame does it before references to them are held.
void ensureScreen(Editor&, Frame& fr) {
  int rows = fr.lastRow + 1;
  FrameView& v = fr.view;
  if (static_cast<int>(v.rows.size()) < rows) v.rows.resize(rows);
  if (v.allocWidth < fr.width) v.allocWidth = fr.width;
  for (RowRecord& r : v.rows) {
    if (!r.glyphs.empty() && static_cast<int>(r.glyphs.size()) < v.allocWidth) r.glyphs.resize(v.allocWidth, ' ');
    if (static_cast<int>(r.chars.size()) < v.allocWidth) {
      r.chars.resize(v.allocWidth, ' ');
      r.schemes.resize(v.allocWidth, 0);
    }
  }
}

namespace {

// A run that starts on the right half of a wide character starts with its
// left half instead: sent again with a new tail, or blanked, since a
// terminal erases both halves when one is written over.
[[gnu::noinline]] int reopenWideHead(Editor& ed, RowRecord& rec, int c, uint32_t glyph, Cell& head) {
  // A new tail leaves the head as it is, to be sent again with it; other content orphans the head,
  // which becomes a blank.
  if (!(glyph & kGlyphWideTail)) rec.glyphs[c - 1] = ' ';
  head = Cell{rec.glyphs[c - 1], cellStyle(ed.display, rec.schemes[c - 1])};
  return c - 1;
}

// Writes the changed cells of chars into shown (a row's bytes or glyphs) and
// to the terminal.
template <typename T>
void diffCells(Editor& ed, int row, int col, T* shown, RowRecord& rec, const uint32_t* chars, const uint16_t* schemes,
               int n, bool force) {
  // Sized once for the row (a run may start one cell early, on a wide
  // character's head); runLength cells of it are in use.
  std::vector<Cell> run;
  int runLength = 0;
  int runStart = -1;
  // A row's cells mostly share a few schemes: look each style up once.
  int styledScheme = -1;
  CellStyle style;
  auto styleOf = [&](uint16_t s) {
    if (s != styledScheme) style = cellStyle(ed.display, s), styledScheme = s;
    return style;
  };
  // The platform takes neighbouring cells in one call, so an unchanged cell ends the run.
  auto flushRun = [&] {
    if (runStart >= 0 && runLength > 0)
      ed.platform.putCells(row, runStart, {run.data(), static_cast<size_t>(runLength)});
    runLength = 0;
    runStart = -1;
  };
  for (int i = 0; i < n; ++i) {
    int c = col + i;
    // A different scheme value that draws alike costs no output.
    bool changed =
        force || shown[c] != chars[i] ||
        (rec.schemes[c] != schemes[i] && !(cellStyle(ed.display, rec.schemes[c]) == cellStyle(ed.display, schemes[i])));
    // Stored even when the cell draws alike, so that the record holds the current value; it must
    // come after the comparison, which needs the old one.
    rec.schemes[c] = schemes[i];
    if (!changed) {
      flushRun();
      continue;
    }
    // Byte rows can't hold wide glyphs, so their version of the loop leaves this out.
    if constexpr (sizeof(T) > 1) {
      // The terminal draws a wide character's halves together: a new tail
      // goes out with its head, and whatever replaces a tail erases the head.
      if ((chars[i] | shown[c]) > 0xff && runStart < 0 && c > 0 && (shown[c - 1] & kGlyphWide)) {
        if (run.empty()) run.resize(n + 1);
        runStart = reopenWideHead(ed, rec, c, chars[i], run[runLength++]);
      }
    }
    shown[c] = static_cast<T>(chars[i]);
    if (runStart < 0) runStart = c;
    if (run.empty()) run.resize(n + 1);
    run[runLength++] = Cell{chars[i], styleOf(schemes[i])};
  }
  flushRun();
}

}  // namespace

void putScreenCells(Editor& ed, int row, int col, const uint8_t* chars, const uint16_t* schemes, int n, bool force) {
  // Bars and mode lines come a few cells at a time: no allocation for them.
  uint32_t small[256];
  std::vector<uint32_t> big;
  uint32_t* glyphs = small;
  if (n > 256) {
    big.resize(n);
    glyphs = big.data();
  }
  std::copy(chars, chars + std::max(n, 0), glyphs);
  putScreenCells(ed, row, col, glyphs, schemes, n, force, true);
}

void putScreenCells(Editor& ed, int row, int col, const uint32_t* chars, const uint16_t* schemes, int n, bool force,
                    bool bytesOnly) {
  Frame& fr = *ed.curFrame;
  if (row < 0 || row > fr.lastRow) return;
  // Sizing every row costs a pass over the screen: only when this one is short.
  if (row >= static_cast<int>(fr.view.rows.size()) || static_cast<int>(fr.view.rows[row].chars.size()) < fr.width)
    ensureScreen(ed, fr);
  RowRecord& rec = fr.view.rows[row];
  if (col < 0) {
    // Subtracting a negative column moves the pointers forward: at column -3 with 10 cells, 3 are
    // skipped and 7 remain.
    chars -= col;
    schemes -= col;
    n += col;
    col = 0;
  }
  if (col + n > fr.width) n = fr.width - col;
  if (n <= 0) return;
  // A row is kept in bytes until it first gets a glyph that doesn't fit one. Copying the bytes
  // over keeps the comparison with what the terminal shows valid.
  if (!bytesOnly && rec.glyphs.empty() && std::any_of(chars, chars + n, [](uint32_t g) { return !isByteGlyph(g); }))
    rec.glyphs.assign(rec.chars.begin(), rec.chars.end());
  if (rec.glyphs.empty())
    diffCells(ed, row, col, rec.chars.data(), rec, chars, schemes, n, force || ed.display.garbage);
  else
    diffCells(ed, row, col, rec.glyphs.data(), rec, chars, schemes, n, force || ed.display.garbage);
}

// The dot's display column; replacements of the hilighting change it.
int cursorColumn(Editor& ed, Window& wp) {
  Buffer& bp = *wp.buffer;
  const std::optional<HlContext> hl = kHasHil ? hilightContext(ed, bp) : std::nullopt;
  // The scan is spared unless the table replaces text: otherwise the column follows from the
  // line's own characters.
  if (!hl || !hl->tables[bp.hilight]->hasReplace || wp.dotLine == bp.head) return displayColumn(ed, wp, wp.dotOffset);
  std::vector<HlRun> runs;
  scanCounted(ed, *hl, wp.dotLine, lineStartState(ed, bp, wp.dotLine, wp.dotLineNo), &runs);
  return hilightedColumn(ed, bp, wp.dotLine, runs, wp.dotOffset);
}

// Needs the window reframed first, as the cursor's row is counted from its top line. Sets the
// scroll of the dot's row, then that of the other rows by the scroll method.
void computeCursor(Editor& ed, Window& wp) {
  DisplayState& ds = ed.display;
  int c = cursorColumn(ed, wp);
  int w = wp.width;
  int m = wp.view.margin;
  const int method = ds.scroll & 0x0f;
  // Method 3 starts from the window's own scroll each time, so the dot's row goes back to it when
  // the cursor allows.
  int o = method == 3 ? wp.scroll : wp.lineScroll;
  int span = std::max(w - 2 * m, 1);
  // The outer columns are left to the truncation marks. With width 80 and margin 10, the span is
  // 60; column 100 at scroll 0 gives b = 10 + 20 = 30, so the scroll becomes 70 and the cursor
  // stands in column 30.
  if (o < c && c >= o + w - 1) {
    int b = m + (c - o - w) % span;
    o = c - b;
  } else if (c <= o) {
    // The mirror case: at scroll 200, column 150 gives b = 80 - (10 + 50) = 20 and scroll 130.
    // Near the line's start the scroll goes to 0.
    int b = w - (m + (o - c) % span);
    o = c < b ? 0 : c - b;
  }
  if (o < 0) o = 0;
  if (o != wp.lineScroll) {
    wp.lineScroll = static_cast<uint16_t>(o);
    wp.updateFlags |= UPD_LINE_SCROLL;
  }
  switch (method) {
    case 0:
      // drawTextRows doesn't compare scroll offsets, so a changed one needs UPD_HARD to redraw the
      // rows.
      if (wp.scroll) wp.scroll = 0, wp.updateFlags |= UPD_HARD;
      break;
    case 2:
      if (wp.scroll != wp.lineScroll) wp.scroll = wp.lineScroll, wp.updateFlags |= UPD_HARD;
      break;
    case 3:
      break;
    default:
      // The other rows don't follow the dot's row here: once their scroll differs from it, they go
      // back to 0.
      if (wp.scroll && wp.scroll != wp.lineScroll) wp.scroll = 0, wp.updateFlags |= UPD_HARD;
      break;
  }
  ds.cursorRow = wp.topRow + wp.dotLineNo - wp.topLineNo;
  ds.cursorCol = wp.leftCol + c - wp.lineScroll;
}

void placeCursor(Editor& ed) {
  DisplayState& ds = ed.display;
  Frame* fr = ed.curFrame;
  if (!fr) return;
  bool onMl = ds.mlFlags & MLF_CURSOR;
  int row = onMl ? fr->lastRow : ds.cursorRow;
  int col = onMl ? std::min(ds.mlColumn, fr->width - 1) : ds.cursorCol;
  // A prompt shows the cursor even when show-cursor has hidden it.
  bool visible = ds.cursorVisibility >= 0 || (ds.mlFlags & MLF_PROMPT);
  ed.platform.setCursor(row, col, visible);
}

// 1 redraws the frame from scratch, 3 only brings the current window's positions up to date, and
// other values send what changed. Per window the order matters: the region marks need the new top
// line, and the rows need the marks and the scroll.
void redrawFrame(Editor& ed, int n) {
  if (!ed.curFrame) return;
  if (n == 3) {
    // Only the current window's positions; the frame keeps its size.
    Window* cw = ed.curWindow();
    reframe(*cw);
    updateRegionMarks(ed, *cw);
    computeCursor(ed, *cw);
    return;
  }
  // Comes before the frame is read, since its size may change here.
  if (n == 1 || ed.display.garbage) followTerminalSize(ed);
  Frame* fp = ed.curFrame;
  Frame& fr = *fp;
  ensureScreen(ed, fr);
  DisplayState& ds = ed.display;
  const bool full = n == 1 || ds.garbage;
  if (full) {
    // While this is set, putScreenCells sends cells without comparing them, which also covers the
    // message line below.
    ds.garbage = true;
    for (RowRecord& r : fr.view.rows) r.kind |= ROW_REDRAW;
    fr.view.pokeSet = false;
  } else {
    restorePokeArea(ed, fr);
  }
  for (Window* wp = fr.windows; wp; wp = wp->next) {
    Buffer& bp = *wp->buffer;
    if (full) {
      wp->view.lastBuffer = &bp;
      wp->updateFlags |= UPD_ALL;
    } else if (wp->view.lastBuffer != &bp) {
      wp->view.lastBuffer = &bp;
      wp->updateFlags |= UPD_NEW_BUFFER;
    }
    if (wp->topLineNo > bp.lineCount || (wp->topLineNo == bp.lineCount && bp.lineCount != 0))
      wp->updateFlags |= UPD_REFRAME;
    if (wp->updateFlags & (UPD_REFRAME | UPD_MOVE)) reframe(*wp);
    if (wp->updateFlags & 0x18082) updateRegionMarks(ed, *wp);
    if (wp == ed.curWindow()) computeCursor(ed, *wp);
    Line* top = lineNear(bp, wp->dotLine, wp->dotLineNo, wp->topLineNo);
    // Read this late because the steps above add flags of their own.
    uint32_t fl = wp->updateFlags;
    if (fl & ~(UPD_HAS_REGION | UPD_REHILIGHT)) {
      if (fl & (UPD_BAR_0 << 2 | UPD_BAR_0 << 3 | UPD_BAR_0 << 4)) computeThumb(*wp);
      if (wp->updateFlags & ~(UPD_MODE | kBarBits | UPD_REHILIGHT)) drawTextRows(ed, *wp, top, full);
      // The format decides which changes concern the mode line, so it is left alone when none of
      // its flags is set.
      uint32_t mask = modeLineMaskOf(bp.hasModeLineFormat ? bp.modeLineFormat : ds.modeLine);
      if (wp->updateFlags & mask) drawModeLine(ed, *wp, full);
      drawBar(ed, *wp, full);
      wp->updateFlags &= UPD_HAS_REGION;
    }
    // A requested row holds for one update; after it, reframing centres the dot again.
    wp->view.reframeRow = 0;
    for (int r = 0; r < wp->depth && wp->topRow + r < fr.lastRow; ++r)
      fr.view.rows[wp->topRow + r].kind &= static_cast<uint16_t>(~ROW_REDRAW);
  }
  if (full || (fr.view.rows[fr.lastRow].kind & ROW_REDRAW)) renderMessageLine(ed, full);
  placeCursor(ed);
  if (ds.drawDialogs) ds.drawDialogs(ed);
  // Waits until the windows are drawn: a line shown in two of them must still be flagged when the
  // second is reached.
  for (Window* wp = fr.windows; wp; wp = wp->next)
    clearChanged(*wp, lineNear(*wp->buffer, wp->dotLine, wp->dotLineNo, wp->topLineNo));
  ed.platform.flush();
  ds.garbage = false;
}

}  // namespace jo
