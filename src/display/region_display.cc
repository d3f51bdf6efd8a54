// Region marks and the show-region command.
#include "display/region_display.hh"

#include <algorithm>

#include "core/commands.hh"
#include "core/editor.hh"
#include "core/macro_service.hh"
#include "core/message_writer.hh"
#include "display/display_state.hh"
#include "display/screen_update.hh"

namespace jo {
namespace {

void orderEnds(Editor& ed) {
  RegionDisplay& rd = ed.exec.region;
  DisplayState& ds = ed.display;
  bool dotFirst = rd.dotLineNo < rd.markLineNo || (rd.dotLineNo == rd.markLineNo && rd.dotOffset <= rd.markOffset);
  ds.regionStartLine = dotFirst ? rd.dotLineNo : rd.markLineNo;
  ds.regionStartOff = dotFirst ? rd.dotOffset : rd.markOffset;
  ds.regionEndLine = dotFirst ? rd.markLineNo : rd.dotLineNo;
  ds.regionEndOff = dotFirst ? rd.markOffset : rd.dotOffset;
  if (ds.regionStartLine == ds.regionEndLine && ds.regionStartOff == ds.regionEndOff) rd.state |= REGION_EMPTY;
  else rd.state &= static_cast<uint16_t>(~REGION_EMPTY);
}

// The region's buffer may show in several windows, so each of them gets the flag, not just the
// current one.
void flagRegionBuffer(Editor& ed) {
  Buffer* bp = ed.exec.region.buffer;
  forEachWindow(ed, [&](Window& w) {
    if (w.buffer == bp) w.updateFlags |= UPD_REGION;
  });
}

}  // namespace

void updateRegionMarks(Editor& ed, Window& wp) {
  RegionDisplay& rd = ed.exec.region;
  DisplayState& ds = ed.display;
  Frame& fr = *ed.curFrame;
  ensureScreen(ed, fr);
  // When this is false, m stays 0 for the rows below, which takes out marks left from an earlier
  // pass.
  const bool shown = (rd.state & REGION_SHOWN) && rd.buffer == wp.buffer && ed.exec.showRegion;
  if (shown) orderEnds(ed);
  const bool marks = shown && !(rd.state & REGION_EMPTY);
  bool any = false;
  for (int r = 0; r < wp.depth && wp.topRow + r < fr.lastRow; ++r) {
    RowRecord& rec = fr.view.rows[wp.topRow + r];
    int32_t no = wp.topLineNo + r;
    uint16_t m = 0;
    if (marks && no <= wp.buffer->lineCount) {
      if (no == ds.regionStartLine) m |= ROW_REGION_START;
      if (no == ds.regionEndLine) m |= ROW_REGION_END;
      if (no > ds.regionStartLine && no < ds.regionEndLine) m |= ROW_REGION_IN;
    }
    // The marks don't record offsets: an end that moved within its line leaves m as it was, so
    // UPD_REGION forces the marked rows to redraw.
    if ((rec.kind & ROW_REGION) != m || (m && (wp.updateFlags & UPD_REGION))) {
      rec.kind = static_cast<uint16_t>((rec.kind & ~ROW_REGION) | m | ROW_REDRAW);
    }
    any = any || m;
  }
  // redrawFrame keeps UPD_HAS_REGION from pass to pass, so a window whose marks have just gone
  // still gets one more pass over its lines.
  if (any) wp.updateFlags |= UPD_HAS_REGION | UPD_LINES;
  else if (wp.updateFlags & UPD_HAS_REGION) wp.updateFlags = (wp.updateFlags & ~UPD_HAS_REGION) | UPD_LINES;
}

namespace cmd {

int showRegion(Editor& ed, int f, int n) {
  RegionDisplay& rd = ed.exec.region;
  Window* cw = ed.curWindow();
  Buffer* bp = ed.curBuffer();
  const bool kept = f || (ed.exec.showRegion & 0x02);
  // Moves one end only. The mark end stays as the anchor, which is how cases 3 and 4 extend a
  // region.
  auto setFirstToDot = [&] {
    rd.dotLineNo = cw->dotLineNo;
    rd.dotOffset = cw->dotOffset;
  };
  switch (n) {
    case -3:
      rd.buffer = bp;
      setFirstToDot();
      rd.markLineNo = cw->dotLineNo;
      rd.markOffset = cw->dotOffset;
      rd.state = REGION_SHOWN | REGION_MOVED;
      break;
    case -2:
    case -1:
    case 1:
    case 2:
      if (!rd.buffer) return mlWrite(ed, ML_ERROR, "[No current region]");
      if (n == -1) {
        rd.state &= static_cast<uint16_t>(~REGION_SHOWN);
      } else if (n == 1) {
        rd.state |= REGION_SHOWN | (kept ? REGION_KEPT : 0);
      } else {
        if (rd.buffer != bp) return mlWrite(ed, ML_ERROR, "[Current region not in this buffer]");
        // 2 goes to the region's dot end, -2 to its mark end.
        int32_t no = n == 2 ? rd.dotLineNo : rd.markLineNo;
        uint16_t off = n == 2 ? rd.dotOffset : rd.markOffset;
        Line* lp = lineNear(*bp, cw->dotLine, cw->dotLineNo, no);
        // lineNear clamps a number past the end to the head line, so the stored line and offset
        // are tested here, before the window's dot is touched.
        if (no > bp->lineCount || off > lp->length) return 0;
        cw->setDot(lp, no, off);
        cw->updateFlags |= UPD_MOVE;
      }
      break;
    case 0: {
      // The answer is a sum of bits: a dot inside a shown, defined region of this buffer gives 1 +
      // 2 + 4 + 8 = 15. Both ends count as inside.
      int r = 0;
      if (rd.state & REGION_SHOWN) r |= 1;
      if (rd.state & REGION_DEFINED) r |= 2;
      if (rd.buffer == bp) r |= 4;
      if (rd.buffer == bp) {
        orderEnds(ed);
        const DisplayState& ds = ed.display;
        auto before = [](int32_t l1, int o1, int32_t l2, int o2) { return l1 < l2 || (l1 == l2 && o1 <= o2); };
        if (before(ds.regionStartLine, ds.regionStartOff, cw->dotLineNo, cw->dotOffset) &&
            before(cw->dotLineNo, cw->dotOffset, ds.regionEndLine, ds.regionEndOff))
          r |= 8;
      }
      setVariable(ed, "$result", std::to_string(r));
      return 1;
    }
    case 3:
      // A region in another buffer gives no anchor here, so the mark end starts at the dot. The
      // test needs the old rd.buffer and must come before the assignment below.
      if (!rd.buffer || rd.buffer != bp) {
        rd.markLineNo = cw->dotLineNo;
        rd.markOffset = cw->dotOffset;
      }
      rd.buffer = bp;
      setFirstToDot();
      rd.state |= 0x0B | (kept ? REGION_KEPT : 0);
      break;
    case 4:
      if (rd.buffer != bp) return mlWrite(ed, ML_ERROR, "[Current region not in this buffer]");
      rd.state = 0x09;
      setFirstToDot();
      break;
    default: return 0;
  }
  flagRegionBuffer(ed);
  return 1;
}

}  // namespace cmd
}  // namespace jo
