// The two mouse commands: moving to the place under the mouse, and dragging
// the scroll-bar thumb.
#include <algorithm>

#include "core/commands.hh"
#include "core/editor.hh"
#include "core/key_source.hh"
#include "display/display_state.hh"
#include "display/screen_update.hh"
#include "display/windows.hh"

namespace jo::cmd {
namespace {

// Where (x, y) lies in wp, as a $mouse-pos value; -1 outside it.
int placeIn(const Window& w, int x, int y) {
  const WindowView& v = w.view;
  if (y < w.topRow || y >= w.topRow + v.totalHeight || x < w.leftCol || x >= w.leftCol + v.totalWidth) return -1;
  if (x >= w.leftCol + w.width) {
    // With barFlags exactly 0x100 there are no bar parts to tell apart, only the corner beside the
    // mode line (10) and the rest (3).
    if (v.barFlags == 0x100) return y == w.topRow + w.depth ? 10 : 3;
    // Counts the part ends at or above y, so a row from barEnds[2] up to barEnds[3] is part 3 and
    // gives 7, or 23 in the second bar column.
    int part = 0;
    while (part < 6 && y >= v.barEnds[part]) ++part;
    return 4 + part + ((v.barFlags & 0x01) && x > w.leftCol + w.width ? 16 : 0);
  }
  return y == w.topRow + w.depth ? 2 : 0;
}

}  // namespace

// Bit 0x01 of n lets the command switch to the window under the mouse, and bit 0x02 moves the dot
// there; both are on without an argument.
int setCursorToMouse(Editor& ed, int f, int n) {
  if (!f) n = 3;
  Frame& fr = *ed.curFrame;
  const int x = mouseColumn(ed), y = mouseRow(ed);
  int& pos = ed.display.mousePos;
  // The comma operator stores the place in pos and then returns 1, here and on the next check.
  if (y == fr.lastRow) return pos = 1, 1;
  if (y < fr.view.topRow) return pos = 11, 1;
  Window* hit = nullptr;
  int place = -1;
  for (Window* w = fr.windows; w && !hit; w = w->next)
    if ((place = placeIn(*w, x, y)) >= 0) hit = w;
  if (!hit || (!(n & 0x01) && hit != ed.curWindow())) {
    pos = 255;
    return hit ? 1 : 0;
  }
  if (n & 0x01) make_current(ed, *hit);
  pos = place;
  if (place == 0 && (n & 0x02)) {
    Buffer& bp = *hit->buffer;
    // A click below the text goes to the end of the buffer.
    int32_t no = std::clamp<int32_t>(hit->topLineNo + y - hit->topRow, 0, bp.lineCount);
    Line* lp = lineNear(bp, hit->dotLine, hit->dotLineNo, no);
    // Must come before setDot, which changes dotLineNo, and before the column is computed from
    // lineScroll.
    if (no != hit->dotLineNo) hit->lineScroll = hit->scroll;
    // With the window at column 10, x 15 and a scroll of 20 this is column 25.
    int col = x - hit->leftCol + hit->lineScroll;
    hit->setDot(lp, no, offsetAtColumn(ed, bp, lp, col));
    hit->updateFlags |= UPD_MOVE;
    const RegionDisplay& rd = ed.exec.region;
    const DisplayState& ds = ed.display;
    if ((rd.state & REGION_SHOWN) && rd.buffer == &bp) {
      auto before = [](int32_t l1, int o1, int32_t l2, int o2) { return l1 < l2 || (l1 == l2 && o1 <= o2); };
      if (before(ds.regionStartLine, ds.regionStartOff, no, hit->dotOffset) &&
          before(no, hit->dotOffset, ds.regionEndLine, ds.regionEndOff))
        pos += 32;
    }
  }
  return 1;
}

// A call with n 1 starts a drag and records where it began; other values move the text relative to
// that start.
int setScrollWithMouse(Editor& ed, int, int n) {
  Window* cw = ed.curWindow();
  DisplayState& ds = ed.display;
  const WindowView& v = cw->view;
  if (!(v.barFlags & 0x110)) return 0;
  const int lines = cw->buffer->lineCount + 1;
  if (n == 1) {
    // Stays -1 when the whole buffer fits, so the drag calls that follow do nothing.
    ds.dragTop = -1;
    int maxTop = lines - cw->depth;
    if (maxTop <= 0) {
      cw->topLineNo = 0;
      cw->updateFlags |= 0x1C80;
      return 1;
    }
    int shaft = v.barEnds[4] - v.barEnds[1];
    int thumb = v.barEnds[3] - v.barEnds[2];
    // At least 1, because the ratio is divided by it.
    int free = std::max(shaft - thumb, 1);
    ds.dragTop = cw->topLineNo;
    ds.dragMaxTop = maxTop;
    ds.dragRow256 = mouseRow(ed) * 256;
    // Lines per row in 256ths: maxTop 160 over 32 free rows gives 1280. Moving 4 rows is then 1024
    // * 1280 / 65536 = 20 lines.
    ds.dragRatio256 = maxTop * 256 / free;
    return 1;
  }
  if (ds.dragTop < 0) return 1;
  int moved256 = mouseRow(ed) * 256 - ds.dragRow256;
  int top = std::clamp(ds.dragTop + static_cast<int>(static_cast<int64_t>(moved256) * ds.dragRatio256 / 65536), 0,
                       ds.dragMaxTop);
  if (top != cw->topLineNo) {
    cw->topLineNo = top;
    int last = top + cw->depth - 1;
    // A dot scrolled out of view moves to the start of the nearest visible line.
    if (cw->dotLineNo < top || cw->dotLineNo > last) {
      int32_t no = std::clamp(cw->dotLineNo, top, std::min(last, cw->buffer->lineCount));
      cw->setDot(lineNear(*cw->buffer, cw->dotLine, cw->dotLineNo, no), no, 0);
    }
    cw->updateFlags |= 0x1C80 | UPD_MOVE;
  }
  return 1;
}

}  // namespace jo::cmd
