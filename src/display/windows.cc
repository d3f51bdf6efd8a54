// Window geometry and the window commands.
#include "display/windows.hh"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/argument_source.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "core/key_source.hh"
#include "core/loop.hh"
#include "core/macro_service.hh"
#include "core/message_writer.hh"
#include "core/utf8_chars.hh"
#include "display/display_state.hh"
#include "display/screen_update.hh"
#include "text/buffer_list.hh"

namespace jo {
namespace {

// Edges are exclusive: this is the first column past the window, scroll bar included. Two windows
// touch when one's rightOf equals the other's leftCol.
int rightOf(const Window& w) { return w.leftCol + w.view.totalWidth; }
// The first row past the window. totalHeight is one more than the text rows in depth, so the row
// below the text is counted too.
int bottomOf(const Window& w) { return w.topRow + w.view.totalHeight; }

// Gives null for a frame without windows.
Window* lastWindow(Frame& fr) {
  Window* w = fr.windows;
  while (w && w->next) w = w->next;
  return w;
}

// The old links of wp are overwritten, so it must not be in a list. The frame's window count is
// left to the caller, as in linkBefore and unlink.
void linkAfter(Frame& fr, Window* at, Window* wp) {
  (void)fr;
  wp->prev = at;
  wp->next = at->next;
  if (at->next) at->next->prev = wp;
  at->next = wp;
}

void linkBefore(Frame& fr, Window* at, Window* wp) {
  wp->next = at;
  wp->prev = at->prev;
  // When at was the first window, wp becomes the head of the list instead.
  if (at->prev) at->prev->next = wp;
  else fr.windows = wp;
  at->prev = wp;
}

// Clears the links of wp, so a loop that unlinks must read next beforehand. The window is neither
// freed nor taken off the frame's count.
void unlink(Frame& fr, Window* wp) {
  if (wp->prev) wp->prev->next = wp->next;
  else fr.windows = wp->next;
  if (wp->next) wp->next->prev = wp->prev;
  wp->next = wp->prev = nullptr;
}

// The copy starts with the same buffer, dot, flags and geometry as the original. The caller still
// has to link it, give it its own rectangle, call layout and raise the frame's window count. Null
// means that the allocation failed and nothing was changed.
Window* copyWindow(Editor& ed, const Window& from) {
  auto* wp = new (std::nothrow) Window(from);
  if (!wp) return nullptr;
  wp->id = ++ed.windowIdCounter;
  wp->next = wp->prev = nullptr;
  wp->view.modeLineText.clear();
  wp->view.lastBuffer = nullptr;
  // One more window now shows the buffer; releaseWindow takes this count back.
  ++wp->buffer->windowCount;
  return wp;
}

// A negative id or one without a command is passed over silently, and the result of the command is
// dropped.
void runHook(Editor& ed, int32_t hook) {
  if (hook >= 0 && ed.commands.byId(hook)) executeCommand(ed, hook, 0, 1);
}

int countWindows(const Frame& fr) {
  int n = 0;
  for (Window* w = fr.windows; w; w = w->next) ++n;
  return n;
}

// Windows sharing an edge: on one side those whose far edge is at `edge`, on
// the other those whose near edge is, spreading along the edge until closed.
struct EdgeSets {
  std::vector<Window*> before, after;  // above/left of the edge, below/right
};

// Collects the windows that must move together when an edge moves. Say the edge is at row 10 and
// start covers columns 0-40 above it. A window 0-80 below joins and widens the range to 0-80,
// which then draws in the window 40-80 above.
EdgeSets closeEdge(Frame& fr, Window& start, int edge, bool horizontal, bool startBefore) {
  EdgeSets s;
  (startBefore ? s.before : s.after).push_back(&start);
  int lo = horizontal ? start.leftCol : start.topRow;
  int hi = horizontal ? rightOf(start) : bottomOf(start);
  // The range may grow after a window was passed over, so the list is walked again until a whole
  // pass adds nothing.
  for (bool changed = true; changed;) {
    changed = false;
    for (Window* w = fr.windows; w; w = w->next) {
      int wlo = horizontal ? w->leftCol : w->topRow;
      int whi = horizontal ? rightOf(*w) : bottomOf(*w);
      // Overlap has to be real: a window that only meets the range at its end stays out, so
      // separate splits on the same row or column do not move.
      if (whi <= lo || wlo >= hi) continue;
      int farEdge = horizontal ? bottomOf(*w) : rightOf(*w);
      int nearEdge = horizontal ? w->topRow : w->leftCol;
      // A window overlapping the range but with neither side on the edge is ignored.
      std::vector<Window*>* set = farEdge == edge ? &s.before : nearEdge == edge ? &s.after : nullptr;
      if (!set || std::find(set->begin(), set->end(), w) != set->end()) continue;
      set->push_back(w);
      lo = std::min(lo, wlo);
      hi = std::max(hi, whi);
      changed = true;
    }
  }
  return s;
}

bool anyFlag(const std::vector<Window*>& ws, uint16_t bit) {
  for (Window* w : ws)
    if (w->flags & bit) return true;
  return false;
}

// Moves an edge by n rows (horizontal) or columns; false when a window would
// become too small.
bool moveEdge(Editor& ed, EdgeSets& s, int n, bool horizontal) {
  // The limits are total sizes, including the row or columns that are not text. tileMin uses the
  // same two numbers.
  int minSize = horizontal ? 2 : 5;
  // Both sets are checked before anything is changed, so a refusal leaves all the windows as they
  // were. n may be negative, hence a check for each side.
  for (Window* w : s.before)
    if ((horizontal ? w->view.totalHeight : w->view.totalWidth) + n < minSize) return false;
  for (Window* w : s.after)
    if ((horizontal ? w->view.totalHeight : w->view.totalWidth) - n < minSize) return false;
  for (Window* w : s.before) {
    if (horizontal) w->view.totalHeight = static_cast<uint16_t>(w->view.totalHeight + n);
    else w->view.totalWidth = static_cast<uint16_t>(w->view.totalWidth + n);
    layout(ed, *w);
  }
  for (Window* w : s.after) {
    if (horizontal) {
      w->topRow = static_cast<uint16_t>(w->topRow + n);
      w->view.totalHeight = static_cast<uint16_t>(w->view.totalHeight - n);
      w->topLineNo = std::max(w->topLineNo + n, 0);
    } else {
      w->leftCol = static_cast<uint16_t>(w->leftCol + n);
      w->view.totalWidth = static_cast<uint16_t>(w->view.totalWidth - n);
    }
    layout(ed, *w);
  }
  return true;
}

// With an argument, n is the change in size. Without one, the user is asked for the wanted text
// size, from which the change is worked out: a depth of 20 and the answer 25 give n = 5.
int changeSize(Editor& ed, int f, int n, bool horizontal) {
  Window* cw = ed.curWindow();
  Frame& fr = *ed.curFrame;
  if (!f) {
    std::string answer;
    if (fetchArgument(ed, horizontal ? "New depth" : "New width", 0, answer, 128) <= 0) return 0;
    int want = static_cast<int>(parseMacroInt(answer));
    n = want - (horizontal ? cw->depth : cw->width);
  }
  if (n == 0) return 1;
  int farEdge = horizontal ? bottomOf(*cw) : rightOf(*cw);
  int nearEdge = horizontal ? cw->topRow : cw->leftCol;
  // The window is on the before side of its far edge and on the after side of its near edge, so
  // each call starts it in a different set.
  EdgeSets below = closeEdge(fr, *cw, farEdge, horizontal, true);
  EdgeSets above = closeEdge(fr, *cw, nearEdge, horizontal, false);
  const uint16_t fixed = horizontal ? WFLAG_FIXED_DEPTH : WFLAG_FIXED_WIDTH;
  bool haveBelow = !below.after.empty(), haveAbove = !above.before.empty();
  if (!haveBelow && !haveAbove)
    return mlWrite(ed, ML_ERROR, horizontal ? "[Only one vertical window]" : "[Only one horizontal window]");
  // The far edge is preferred. The near edge is used when nothing lies beyond the far one, or when
  // a fixed window would be resized there and none on the other side would.
  bool useAbove = !haveBelow || (anyFlag(below.after, fixed) && haveAbove && !anyFlag(above.before, fixed));
  // The sign flips for the near edge: to grow by 3 rows there, the edge must go up by 3.
  bool ok = useAbove ? moveEdge(ed, above, -n, horizontal) : moveEdge(ed, below, n, horizontal);
  if (!ok) return mlWrite(ed, ML_ERROR, "[Impossible change]");
  ed.display.garbage = true;
  return 1;
}

enum class Side { Below, Above, Right, Left };

// The neighbours on a side exactly covering that side of wp, or empty.
std::vector<Window*> neighbours(Frame& fr, Window& wp, Side side) {
  std::vector<Window*> out;
  // Counts columns for Below and Above, rows for Right and Left.
  int covered = 0;
  for (Window* w = fr.windows; w; w = w->next) {
    if (w == &wp) continue;
    switch (side) {
      case Side::Below:
        // A neighbour reaching beyond wp on either side is not counted, since growing it into the
        // gap would overlap another window.
        if (w->topRow == bottomOf(wp) && w->leftCol >= wp.leftCol && rightOf(*w) <= rightOf(wp))
          out.push_back(w), covered += w->view.totalWidth;
        break;
      case Side::Above:
        if (bottomOf(*w) == wp.topRow && w->leftCol >= wp.leftCol && rightOf(*w) <= rightOf(wp))
          out.push_back(w), covered += w->view.totalWidth;
        break;
      case Side::Right:
        if (w->leftCol == rightOf(wp) && w->topRow >= wp.topRow && bottomOf(*w) <= bottomOf(wp))
          out.push_back(w), covered += w->view.totalHeight;
        break;
      case Side::Left:
        if (rightOf(*w) == wp.leftCol && w->topRow >= wp.topRow && bottomOf(*w) <= bottomOf(wp))
          out.push_back(w), covered += w->view.totalHeight;
        break;
    }
  }
  int need = (side == Side::Below || side == Side::Above) ? wp.view.totalWidth : wp.view.totalHeight;
  // The lengths must add up to the whole side. For a window 80 wide, two neighbours of 40 pass,
  // while a single one of 40 would leave a hole, so the side is given up.
  if (covered != need) out.clear();
  return out;
}

// Guesses from the two list neighbours which side should inherit the space. It is only a first
// choice: removeWindow checks it with neighbours and tries the other sides if it does not fit.
Side chooseSide(Window& wp) {
  Window* prev = wp.prev;
  Window* next = wp.next;
  int L = wp.leftCol, R = rightOf(wp);
  if (!prev || rightOf(*prev) > R) return next && next->leftCol == L ? Side::Below : Side::Right;
  if (!next || next->leftCol < L) return rightOf(*prev) == R ? Side::Above : Side::Left;
  if (rightOf(*prev) == R) {
    // A previous window of fixed depth should not grow, so the space goes below if the next window
    // starts in the same column.
    if (prev->flags & WFLAG_FIXED_DEPTH) return next->leftCol == L ? Side::Below : Side::Above;
    return Side::Above;
  }
  if (next->leftCol == L) return Side::Below;
  if (next->topRow < wp.topRow) return Side::Left;
  if (bottomOf(wp) <= bottomOf(*prev) && (next->flags & WFLAG_FIXED_WIDTH)) return Side::Left;
  return Side::Right;
}

// Deletes wp, giving its space to a side's neighbours; false when no side fits.
bool removeWindow(Editor& ed, Window& wp) {
  Frame& fr = *ed.curFrame;
  Side first = chooseSide(wp);
  std::vector<Window*> ns;
  Side side = first;
  // The first choice comes up twice in this list, which does no harm: a side that failed once
  // fails again.
  for (Side s : {first, Side::Below, Side::Above, Side::Right, Side::Left}) {
    ns = neighbours(fr, wp, s);
    if (!ns.empty()) {
      side = s;
      break;
    }
  }
  if (ns.empty()) return false;
  for (Window* w : ns) {
    switch (side) {
      case Side::Below:
        // The windows below or to the right must also move their origin to that of wp; those above
        // or to the left only get bigger.
        w->topRow = wp.topRow;
        w->view.totalHeight = static_cast<uint16_t>(w->view.totalHeight + wp.view.totalHeight);
        break;
      case Side::Above: w->view.totalHeight = static_cast<uint16_t>(w->view.totalHeight + wp.view.totalHeight); break;
      case Side::Right:
        w->leftCol = wp.leftCol;
        w->view.totalWidth = static_cast<uint16_t>(w->view.totalWidth + wp.view.totalWidth);
        break;
      case Side::Left: w->view.totalWidth = static_cast<uint16_t>(w->view.totalWidth + wp.view.totalWidth); break;
    }
    layout(ed, *w);
  }
  // Picked before unlink clears the links of wp. It is the list neighbour on the side that took
  // the space, or one of the windows that grew.
  Window* successor = (side == Side::Above || side == Side::Left) ? wp.prev : wp.next;
  if (!successor) successor = ns.front();
  const bool wasCurrent = &wp == ed.curWindow();
  unlink(fr, &wp);
  if (wasCurrent) {
    // The frame must point at the successor before releaseWindow deletes wp. No hooks run here;
    // deleteWindow does that for its own case.
    fr.curWindow = successor;
    fr.curBuffer = successor->buffer;
    successor->updateFlags |= 0x7F20;
  }
  releaseWindow(ed, &wp);
  --fr.view.windowCount;
  return true;
}

// Scrolls wp's view by n lines (positive towards the end).
int scrollWindow(Editor& ed, Window& wp, int n) {
  Buffer& bp = *wp.buffer;
  if (n > 0) {
    // The view may go on until the buffer's last line is at the top of the window.
    int last = std::max(bp.lineCount - 1, 0);
    if (wp.topLineNo >= last) return mlWrite(ed, ML_ABORT, "[end of buffer]");
    // The sum is made in 64 bits, so a huge argument ends at the last line instead of overflowing.
    wp.topLineNo = static_cast<int32_t>(std::min<int64_t>(int64_t{wp.topLineNo} + n, last));
    if (wp.dotLineNo < wp.topLineNo) {
      int col = lineColumn(ed, bp, wp.dotLine, wp.dotOffset);
      Line* lp = lineNear(bp, wp.dotLine, wp.dotLineNo, wp.topLineNo);
      wp.setDot(lp, wp.topLineNo, offsetAtColumn(ed, bp, lp, col));
      wp.updateFlags |= UPD_MOVE;
    }
  } else if (n < 0) {
    if (wp.topLineNo == 0) return mlWrite(ed, ML_ABORT, "[top of buffer]");
    wp.topLineNo = std::max(wp.topLineNo + n, 0);
    int lastShown = wp.topLineNo + std::max<int>(wp.depth, 1) - 1;
    if (wp.dotLineNo > lastShown) {
      int col = lineColumn(ed, bp, wp.dotLine, wp.dotOffset);
      Line* lp = lineNear(bp, wp.dotLine, wp.dotLineNo, lastShown);
      wp.setDot(lp, lastShown, offsetAtColumn(ed, bp, lp, col));
      wp.updateFlags |= UPD_MOVE;
    }
  }
  wp.updateFlags |= 0x1C80;
  return 1;
}

// Finds another window by the bits of n: 1 wraps round at the end of the list, 2 also accepts
// windows flagged to be skipped, 4 starts at the end of the list instead of at from. Null means
// that none qualifies.
Window* nextFrom(Frame& fr, Window* from, bool forward, int n) {
  const bool wrap = n & 0x01, all = n & 0x02, fromEnd = n & 0x04;
  Window* w = fromEnd ? nullptr : from;
  auto step = [&](Window* x) -> Window* {
    // Stepping from null enters the list at its first window, or at its last when going backward;
    // the fromEnd start relies on this.
    if (!x) return forward ? fr.windows : lastWindow(fr);
    return forward ? x->next : x->prev;
  };
  // Bounds the walk, which could otherwise circle for ever if from never turned up.
  int guard = 0;
  for (w = step(w); guard < 130; w = step(w), ++guard) {
    if (!w) {
      if (!wrap) return nullptr;
      w = forward ? fr.windows : lastWindow(fr);
    }
    // Coming back to from means that there is no other window. With fromEnd, from itself is a
    // valid answer unless it is to be skipped.
    if (w == from && !fromEnd) return nullptr;
    if (all || !(w->flags & WFLAG_SKIP_NEXT)) return w;
    if (w == from) return nullptr;
  }
  return nullptr;
}

int scrollNext(Editor& ed, int f, int n, int sign) {
  Frame& fr = *ed.curFrame;
  Window* cw = ed.curWindow();
  // Wraps and takes skipped windows too, so a window that next-window passes over can still be
  // scrolled.
  Window* other = nextFrom(fr, cw, true, 0x03);
  if (!other) return 0;
  // By default one line less than the depth, so one line of the old view remains: depth 20 scrolls
  // 19 lines.
  int lines = f ? n : std::max<int>(other->depth - 1, 1);
  return scrollWindow(ed, *other, sign * lines);
}

// --- re-tiling --------------------------------------------------------------

struct Tile {
  Window* w = nullptr;      // a leaf
  bool stack = false;       // children stacked vertically, else side by side
  std::vector<Tile> kids;
  // The rectangle as it was when the tree was built. placeTile reads it as the old size and does
  // not update it.
  int top = 0, left = 0, height = 0, width = 0;
};

void bounds(const std::vector<Window*>& ws, Tile& t) {
  // Starts above any real position so that the first window sets it; ws must not be empty.
  t.top = t.left = 1 << 30;
  int bottom = 0, right = 0;
  for (Window* w : ws) {
    t.top = std::min<int>(t.top, w->topRow);
    t.left = std::min<int>(t.left, w->leftCol);
    bottom = std::max(bottom, bottomOf(*w));
    right = std::max(right, rightOf(*w));
  }
  t.height = bottom - t.top;
  t.width = right - t.left;
}

// Rebuilds the nesting of splits from the rectangles alone, trying cuts across the full width
// first, then across the full height. With A in rows 0-10 and B and C side by side in rows 10-20,
// the cut at row 10 gives a stack of A and a group, and that group is then cut by column.
Tile buildTile(const std::vector<Window*>& ws) {
  Tile t;
  bounds(ws, t);
  if (ws.size() == 1) {
    t.w = ws[0];
    return t;
  }
  for (int pass = 0; pass < 2; ++pass) {
    const bool rows = pass == 0;
    std::vector<int> cuts;
    for (Window* w : ws) {
      int c = rows ? w->topRow : w->leftCol;
      // The group's own first edge is not a cut.
      if (c == (rows ? t.top : t.left)) continue;
      bool clean = true;
      for (Window* o : ws) {
        int lo = rows ? o->topRow : o->leftCol, hi = rows ? bottomOf(*o) : rightOf(*o);
        // A cut counts only if no window of the group lies across it.
        if (lo < c && c < hi) clean = false;
      }
      if (clean && std::find(cuts.begin(), cuts.end(), c) == cuts.end()) cuts.push_back(c);
    }
    if (cuts.empty()) continue;
    std::sort(cuts.begin(), cuts.end());
    // An end mark beyond any position, so the last band is collected by the same loop.
    cuts.push_back(1 << 30);
    t.stack = rows;
    int lo = rows ? t.top : t.left;
    for (int c : cuts) {
      std::vector<Window*> band;
      for (Window* w : ws) {
        int p = rows ? w->topRow : w->leftCol;
        if (p >= lo && p < c) band.push_back(w);
      }
      // Each cut has windows on both sides, so a band is smaller than its group and the recursion
      // ends.
      if (!band.empty()) t.kids.push_back(buildTile(band));
      lo = c;
    }
    return t;
  }
  // Not a clean tiling: stack them in list order.
  t.stack = true;
  // Reached for example by four windows arranged as a pinwheel, where no straight line crosses the
  // group without cutting through a window.
  for (Window* w : ws) t.kids.push_back(buildTile({w}));
  return t;
}

// Along its own direction a group is fixed only if all its members are, since one free member can
// take up the change. Across it, one fixed member is enough to hold the whole group.
bool tileFixed(const Tile& t, bool rows) {
  if (t.w) return t.w->flags & (rows ? WFLAG_FIXED_DEPTH : WFLAG_FIXED_WIDTH);
  if (t.stack == rows) {
    for (const Tile& k : t.kids)
      if (!tileFixed(k, rows)) return false;
    return true;
  }
  for (const Tile& k : t.kids)
    if (tileFixed(k, rows)) return true;
  return false;
}

int tileMin(const Tile& t, bool rows) {
  if (t.w) return rows ? 2 : 5;
  int v = 0;
  // Sizes add up along the group's direction, and the largest counts across it: two stacked
  // windows need 4 rows but only 5 columns.
  for (const Tile& k : t.kids) v = t.stack == rows ? v + tileMin(k, rows) : std::max(v, tileMin(k, rows));
  return v;
}

void tileWindows(const Tile& t, std::vector<Window*>& out) {
  if (t.w) out.push_back(t.w);
  for (const Tile& k : t.kids) tileWindows(k, out);
}

// Gives a tile its rectangle and divides it among the members, down to the windows. doRows and
// doCols tell whether stacks and side-by-side groups are shared out evenly or keep their old
// sizes.
void placeTile(Editor& ed, Tile& t, int top, int left, int height, int width, bool doRows, bool doCols) {
  if (t.w) {
    Window& w = *t.w;
    w.topRow = static_cast<uint16_t>(top);
    w.leftCol = static_cast<uint16_t>(left);
    w.view.totalHeight = static_cast<uint16_t>(height);
    w.view.totalWidth = static_cast<uint16_t>(width);
    layout(ed, w);
    w.updateFlags |= UPD_ALL;
    return;
  }
  const bool rows = t.stack;
  const int total = rows ? height : width;
  const bool share = rows ? doRows : doCols;
  std::vector<int> sizes;
  int fixedSum = 0, freeCount = 0;
  for (Tile& k : t.kids) {
    int cur = rows ? k.height : k.width;
    bool fixed = tileFixed(k, rows);
    // A size of -1 marks a free member until its share is worked out below.
    sizes.push_back(fixed ? std::max(cur, tileMin(k, rows)) : -1);
    if (fixed) fixedSum += sizes.back();
    else ++freeCount;
  }
  if (!share) {
    // Keep the sizes, giving the difference to the last member.
    int sum = 0;
    for (size_t i = 0; i < t.kids.size(); ++i) {
      sizes[i] = rows ? t.kids[i].height : t.kids[i].width;
      sum += sizes[i];
    }
    // Two members of 10 rows placed in 25 become 10 and 15.
    sizes.back() = std::max(sizes.back() + total - sum, tileMin(t.kids.back(), rows));
  } else if (freeCount == 0) {
    int surplus = total - fixedSum;
    int k = static_cast<int>(sizes.size());
    for (int& s : sizes) {
      // Dividing by the members still to come uses up the remainder exactly: a surplus of 7 over
      // three gives 2, 2 and 3. A negative surplus is taken away in the same way.
      int share_ = surplus / k--;
      s += share_;
      surplus -= share_;
    }
  } else {
    int rest = total - fixedSum;
    int minFree = 0;
    for (size_t i = 0; i < t.kids.size(); ++i)
      if (sizes[i] < 0) minFree += tileMin(t.kids[i], rows);
    if (rest < minFree) {
      // Fixed members give up what the others need.
      int over = minFree - rest;
      for (size_t i = 0; i < t.kids.size() && over > 0; ++i) {
        if (sizes[i] < 0) continue;
        // Each fixed member gives no more than it has above its minimum.
        int give = std::min(over, sizes[i] - tileMin(t.kids[i], rows));
        sizes[i] -= give;
        over -= give;
        rest += give;
      }
    }
    int k = freeCount;
    for (size_t i = 0; i < t.kids.size(); ++i) {
      if (sizes[i] >= 0) continue;
      // The same running division as above: 25 rows for three free members give 8, 8 and 9.
      int s = rest / k--;
      sizes[i] = std::max(s, tileMin(t.kids[i], rows));
      rest -= sizes[i];
    }
  }
  int at = rows ? top : left;
  for (size_t i = 0; i < t.kids.size(); ++i) {
    if (rows) placeTile(ed, t.kids[i], at, left, sizes[i], width, doRows, doCols);
    else placeTile(ed, t.kids[i], top, at, height, sizes[i], doRows, doCols);
    at += sizes[i];
  }
}

// Deletes windows (not the current one) until every group fits its space.
bool shrinkToFit(Editor& ed, Frame& fr, const Tile& t, int height, int width) {
  // True means that one window was deleted and the caller must build a new tree, because t still
  // points at it. False means that everything fits or that only the current window could go.
  if (tileMin(t, true) <= height && tileMin(t, false) <= width) return false;
  std::vector<Window*> ws;
  tileWindows(t, ws);
  Window* victim = nullptr;
  // The first pass spares windows of fixed size; the second takes any but the current one.
  for (int pass = 0; pass < 2 && !victim; ++pass)
    for (Window* w : ws)
      if (w != fr.curWindow && (pass == 1 || !(w->flags & (WFLAG_FIXED_DEPTH | WFLAG_FIXED_WIDTH)))) {
        victim = w;
        break;
      }
  if (!victim) return false;
  // The space is not handed to neighbours as in removeWindow, since retile places every window
  // again afterwards.
  unlink(fr, victim);
  releaseWindow(ed, victim);
  --fr.view.windowCount;
  return true;
}

}  // namespace

// Derives the text area and the scroll bar from the window's position and total size, so it must
// follow each change of these. It measures against the current frame, which therefore has to be
// the one holding wp.
void layout(Editor& ed, Window& wp) {
  Frame& fr = *ed.curFrame;
  WindowView& v = wp.view;
  const uint16_t sb = ed.display.scrollBar;
  wp.depth = static_cast<uint16_t>(std::max(v.totalHeight - 1, 0));
  // With bit 0x100 set, all windows get the configured bar. Otherwise only a window that does not
  // reach the frame's right edge gets one, a single column wide.
  if (sb & 0x100) v.barFlags = sb;
  else v.barFlags = rightOf(wp) < fr.width ? 0x100 : 0;
  // A total width of 40 with a two-column bar leaves 38 columns of text.
  int barWidth = !(v.barFlags & 0x100) ? 0 : (v.barFlags & 0x01) ? 2 : 1;
  wp.width = static_cast<uint16_t>(std::max(v.totalWidth - barWidth, 1));
  v.margin = static_cast<uint16_t>(wp.width / 10 + 1);
  if (v.barFlags & 0x100) {
    int t = wp.topRow, h = v.totalHeight;
    int e0 = (v.barFlags & 0x80) && h > 4 ? t + 1 : t;
    int e1 = (v.barFlags & 0x02) && h > 2 ? e0 + 1 : e0;
    int e6 = t + h;
    int e5 = (v.barFlags & 0x08) ? t + h - 1 : t + h;
    int e4 = (v.barFlags & 0x04) && h > 2 ? e5 - 1 : e5;
    e4 = std::max(e4, e1);
    // The row after each of the seven bar parts; a part without rows repeats the previous end. For
    // a window at row 0 with 10 rows and all four end bits set, this is 1, 2, 2, 8, 8, 9, 10.
    v.barEnds = {static_cast<uint16_t>(e0), static_cast<uint16_t>(e1), static_cast<uint16_t>(e1),
                 static_cast<uint16_t>(e4), static_cast<uint16_t>(e4), static_cast<uint16_t>(e5),
                 static_cast<uint16_t>(e6)};
    v.thumbStart = v.thumbEnd = -1;
  }
  wp.updateFlags |= 0x10006 | 0x7F00 | UPD_ALL;
}

void layoutAllFrames(Editor& ed) {
  Frame* saved = ed.curFrame;
  for (Frame* fp = ed.frames; fp; fp = fp->next) {
    ed.curFrame = fp;  // layout measures against the current frame
    for (Window* wp = fp->windows; wp; wp = wp->next) layout(ed, *wp);
  }
  ed.curFrame = saved;
  ed.display.garbage = true;
}

void flag_windows(Frame& fp, uint32_t bits) {
  for (Window* w = fp.windows; w; w = w->next) w->updateFlags |= bits;
}

void flag_buffer_windows(Editor& ed, const Buffer& bp, uint32_t bits) {
  forEachWindow(ed, [&](Window& w) {
    if (w.buffer == &bp) w.updateFlags |= bits;
  });
}

// Works on the current frame, so wp must belong to it. The old buffer's hook runs while its window
// is still current, the new buffer's after the switch; two windows on the same buffer run neither.
void make_current(Editor& ed, Window& wp) {
  Frame& fr = *ed.curFrame;
  Window* old = fr.curWindow;
  if (old == &wp) return;
  Buffer* oldBuffer = fr.curBuffer;
  if (oldBuffer && oldBuffer != wp.buffer) runHook(ed, oldBuffer->ehook);
  fr.curWindow = &wp;
  fr.curBuffer = wp.buffer;
  // Both windows are redrawn, as the mode line of the current window is filled with a different
  // character.
  if (old) old->updateFlags |= 0x7F20;
  wp.updateFlags |= 0x7F20;
  if (oldBuffer != wp.buffer) runHook(ed, wp.buffer->bhook);
}

int switchWindowBuffer(Editor& ed, Window& wp, Buffer& bp) {
  if (wp.buffer == &bp) return 1;
  if (Buffer* old = wp.buffer) {
    old->historyStamp = ++ed.historyCounter;
    // The last window on a buffer leaves its positions there. This must come before attachWindow
    // puts the window on the new buffer.
    if (--old->windowCount == 0) savePositions(*old, wp);
  }
  attachWindow(ed, wp, bp);
  wp.scroll = wp.lineScroll = 0;
  // Keeps the frame's current buffer in step with its window. No hooks run here.
  if (&wp == ed.curWindow()) ed.curFrame->curBuffer = &bp;
  return 1;
}

// Takes ownership of wp, which must already be unlinked and no longer be the frame's current
// window. The frame's window count is the caller's to lower.
void releaseWindow(Editor& ed, Window* wp) {
  if (Buffer* bp = wp->buffer) {
    bp->historyStamp = ++ed.historyCounter;
    if (--bp->windowCount == 0) savePositions(*bp, *wp);
  }
  delete wp;
}

// Looks for a window in order: the current one if it shows bp, another one showing it, any that
// allows popups, and at last a new split. Bit 0x400 stops after the first two, 0x200 prefers
// windows on internal buffers, and 0x100 makes the result current.
Window* popupWindowFor(Editor& ed, Buffer& bp, unsigned flags) {
  Frame& fr = *ed.curFrame;
  Window* cw = ed.curWindow();
  Window* chosen = nullptr;
  if (&bp == cw->buffer) chosen = cw;
  for (Window* w = fr.windows; w && !chosen; w = w->next)
    if (w->buffer == &bp) chosen = w;
  if (!chosen && !(flags & 0x400)) {
    for (int pass = (flags & 0x200) ? 0 : 1; pass < 2 && !chosen; ++pass) {
      // Goes round the list from the window after the current one; with a single window it ends at
      // once.
      for (Window* w = cw->next ? cw->next : fr.windows; w != cw; w = w->next ? w->next : fr.windows) {
        if (w->flags & WFLAG_NO_POPUP) continue;
        if (pass == 0 && !w->buffer->isInternal()) continue;
        chosen = w;
        break;
      }
    }
    if (!chosen) chosen = splitVertically(ed, 0, 1);
  }
  if (!chosen) return nullptr;
  switchWindowBuffer(ed, *chosen, bp);
  if (flags & 0x100) make_current(ed, *chosen);
  return chosen;
}

int popup_buffer(Editor& ed, Buffer& bp, unsigned flags) { return popupWindowFor(ed, bp, flags) ? 1 : 0; }

Window* splitVertically(Editor& ed, int f, int n) {
  Frame& fr = *ed.curFrame;
  Window* cw = ed.curWindow();
  if (cw->flags & WFLAG_NO_SPLIT) return nullptr;
  // A depth of 3 is the least that works: its 4 rows in total give two windows of 2.
  if (cw->depth <= 2) {
    mlWrite(ed, ML_ERROR, "Cannot split a %d line window", cw->depth);
    return nullptr;
  }
  if (countWindows(fr) >= kMaxWindows) {
    mlWrite(ed, ML_ERROR, "Cannot create more than %d windows", kMaxWindows);
    return nullptr;
  }
  Window* nw = copyWindow(ed, *cw);
  if (!nw) return nullptr;
  const int d = cw->depth;
  // The text rows the upper part will have. A depth of 21 is 22 rows in total: the upper part
  // takes 11, of which 10 are text.
  const int upperRows = (d - 1) / 2;
  const int upperTotal = cw->view.totalHeight / 2;
  const int lowerTotal = cw->view.totalHeight - upperTotal;
  const int top = cw->topRow;
  const int dotRow = cw->dotLineNo - cw->topLineNo;
  bool keepUpper;
  if (!f) {
    keepUpper = dotRow <= upperRows;
    // On this row the dot would fall just below the upper part's text, so the view moves down one
    // line. With 10 rows, a dot on row 10 lands on row 9, the last one.
    if (dotRow == upperRows) ++cw->topLineNo;
  } else {
    keepUpper = n == 1;
  }
  // The current window keeps the part with the dot, or the part the argument asks for; the new
  // window takes the other.
  Window* upper = keepUpper ? cw : nw;
  Window* lower = keepUpper ? nw : cw;
  int baseTop = cw->topLineNo;
  upper->topRow = static_cast<uint16_t>(top);
  upper->view.totalHeight = static_cast<uint16_t>(upperTotal);
  lower->topRow = static_cast<uint16_t>(top + upperTotal);
  lower->view.totalHeight = static_cast<uint16_t>(lowerTotal);
  upper->topLineNo = baseTop;
  // The lower part goes on with the line after the upper part's last one.
  lower->topLineNo = baseTop + upperRows;
  // Keeps the list in order from top to bottom, which chooseSide and the next-window walk depend
  // on.
  if (keepUpper) linkAfter(fr, cw, nw);
  else linkBefore(fr, cw, nw);
  ++fr.view.windowCount;
  layout(ed, *upper);
  layout(ed, *lower);
  // The part that keeps the dot shows it where it was.
  if (!keepUpper && cw->dotLineNo < cw->topLineNo) cw->topLineNo = cw->dotLineNo;
  return nw;
}

// dir 1 evens out heights only, -1 widths only, 2 both, and 0 keeps the sizes apart from fitting
// them to the frame.
void retile(Editor& ed, Frame& fr, int dir) {
  const int top = fr.view.topRow;
  const int height = fr.lastRow - top;
  const int width = fr.width;
  for (;;) {
    std::vector<Window*> ws;
    for (Window* w = fr.windows; w; w = w->next) ws.push_back(w);
    Tile t = buildTile(ws);
    // One window goes at a time, and the tree is built again from what is left.
    if (shrinkToFit(ed, fr, t, height, width)) continue;
    placeTile(ed, t, top, 0, height, width, dir != -1 && dir != 0, dir != 1 && dir != 0);
    break;
  }
  ed.display.garbage = true;
}

namespace cmd {

int recenter(Editor& ed, int f, int n) {
  Window* cw = ed.curWindow();
  cw->view.reframeRow = static_cast<int16_t>(f ? n : 0);
  cw->updateFlags |= UPD_REFRAME;
  ed.display.garbage = true;
  return 1;
}

int nextWindow(Editor& ed, int f, int n) {
  // Here n holds the bits of nextFrom, not a count; the default wraps and passes over windows
  // flagged to be skipped.
  if (!f) n = 1;
  Window* w = nextFrom(*ed.curFrame, ed.curWindow(), true, n);
  if (!w) return 0;
  make_current(ed, *w);
  return 1;
}

int previousWindow(Editor& ed, int f, int n) {
  if (!f) n = 1;
  Window* w = nextFrom(*ed.curFrame, ed.curWindow(), false, n);
  if (!w) return 0;
  make_current(ed, *w);
  return 1;
}

int scrollDown(Editor& ed, int f, int n) {
  Window* cw = ed.curWindow();
  if (!f) n = std::max<int>(cw->depth - 1, 1);
  return scrollWindow(ed, *cw, n);
}

int scrollUp(Editor& ed, int f, int n) {
  Window* cw = ed.curWindow();
  if (!f) n = std::max<int>(cw->depth - 1, 1);
  return scrollWindow(ed, *cw, -n);
}

// Scroll method 3 moves the whole window by n columns. The others move the dot line's own scroll,
// which the window's scroll then follows.
int scrollRight(Editor& ed, int f, int n) {
  Window* cw = ed.curWindow();
  if (!f) n = std::max<int>(cw->width - 2, 1);
  const int method = ed.display.scroll & 0x0f;
  const Buffer& bp = *cw->buffer;
  Line* lp = cw->dotLine;
  if (method != 3 && lp->length == 0) return 1;
  int lineLen = lineColumn(ed, bp, lp, lp->length);
  int base = method == 3 ? cw->scroll : cw->lineScroll;
  // The dot line scrolls at most to its own end, and the 64-bit sum keeps a huge n from
  // overflowing.
  int o = static_cast<int>(std::clamp<int64_t>(int64_t{base} + n, 0, std::max(lineLen, 0)));
  if (o != cw->lineScroll) {
    cw->lineScroll = static_cast<uint16_t>(o);
    int col = lineColumn(ed, bp, lp, cw->dotOffset);
    // A dot left of the view goes to the character after the one at the first column shown, or to
    // the first character when nothing is scrolled.
    if (col < o) {
      const int at = offsetAtColumn(ed, bp, lp, o);
      cw->dotOffset = static_cast<uint16_t>(o > 0 ? std::min<int>(nextCharOffset(bp, lp, at), lp->length) : at);
    } else if (col >= o + cw->width - 1) {
      cw->dotOffset = static_cast<uint16_t>(offsetAtColumn(ed, bp, lp, o + cw->width - 2));
    }
    cw->updateFlags |= UPD_COLUMN | UPD_LINE_SCROLL;
  }
  // With method 3 the window's scroll is limited by its 16-bit field, not by the length of the dot
  // line.
  int ws = method == 3 ? static_cast<int>(std::clamp<int64_t>(int64_t{cw->scroll} + n, 0, UINT16_MAX)) : cw->lineScroll;
  if (ws != cw->scroll) {
    cw->scroll = static_cast<uint16_t>(ws);
    cw->updateFlags |= UPD_HARD;
  }
  return 1;
}

int scrollLeft(Editor& ed, int f, int n) {
  Window* cw = ed.curWindow();
  if (!f) n = std::max<int>(cw->width - 2, 1);
  // Passes the argument as given, so that the negated default is used and not worked out again.
  return scrollRight(ed, 1, -n);
}

int scrollNextWindowDown(Editor& ed, int f, int n) { return scrollNext(ed, f, n, 1); }
int scrollNextWindowUp(Editor& ed, int f, int n) { return scrollNext(ed, f, n, -1); }

int splitWindowVertically(Editor& ed, int f, int n) { return splitVertically(ed, f, n) ? 1 : 0; }

int splitWindowHorizontally(Editor& ed, int, int n) {
  Frame& fr = *ed.curFrame;
  Window* cw = ed.curWindow();
  if (cw->flags & WFLAG_NO_SPLIT) return 0;
  const int minWidth = (cw->view.barFlags & 0x101) == 0x101 ? 8 : 7;
  if (cw->width < minWidth) return mlWrite(ed, ML_ERROR, "Cannot split a %d column window", cw->width);
  if (countWindows(fr) >= kMaxWindows) return mlWrite(ed, ML_ERROR, "Cannot create more than %d windows", kMaxWindows);
  Window* nw = copyWindow(ed, *cw);
  if (!nw) return 0;
  int leftWidth = cw->view.totalWidth / 2;
  nw->leftCol = static_cast<uint16_t>(cw->leftCol + leftWidth);
  // Reads the old total width, so the left part is cut down only after this. An odd column goes to
  // the right: 81 becomes 40 and 41.
  nw->view.totalWidth = static_cast<uint16_t>(cw->view.totalWidth - leftWidth);
  cw->view.totalWidth = static_cast<uint16_t>(leftWidth);
  linkAfter(fr, cw, nw);
  ++fr.view.windowCount;
  layout(ed, *cw);
  layout(ed, *nw);
  if (n == 2) make_current(ed, *nw);
  return 1;
}

int deleteWindow(Editor& ed, int, int n) {
  Frame& fr = *ed.curFrame;
  Window* cw = ed.curWindow();
  if (countWindows(fr) <= 1) {
    bell(ed, 1);
    return 0;
  }
  // Bit 2 of n overrides the checks. Without it, a window flagged to be kept stays, and so does
  // the last normal one.
  if (!(n & 0x02)) {
    if (cw->flags & WFLAG_KEEP) return 0;
    if (!(cw->flags & WFLAG_NOT_NORMAL)) {
      bool other = false;
      for (Window* w = fr.windows; w; w = w->next)
        if (w != cw && !(w->flags & WFLAG_NOT_NORMAL)) other = true;
      if (!other) return 0;
    }
  }
  // Remembered now because cw is freed by removeWindow. The hooks run only if the new current
  // window shows another buffer, and both run after the deletion.
  Buffer* before = cw->buffer;
  if (!removeWindow(ed, *cw)) return 0;
  Buffer* now = ed.curWindow()->buffer;
  if (now != before) {
    runHook(ed, before->ehook);
    runHook(ed, now->bhook);
  }
  return 1;
}

int deleteOtherWindows(Editor& ed, int, int n) {
  Frame& fr = *ed.curFrame;
  Window* cw = ed.curWindow();
  if (!(n & 0x02)) {
    bool keepers = false;
    for (Window* w = fr.windows; w; w = w->next)
      if (w != cw && (w->flags & (WFLAG_KEEP_OTHERS | WFLAG_KEEP))) keepers = true;
    if (keepers) {
      // Each removal changes the list, so the scan starts over. It also lets a window go that had
      // no fitting neighbours before, and ends when a full pass removes nothing.
      for (bool again = true; again;) {
        again = false;
        for (Window* w = fr.windows; w; w = w->next) {
          if (w == cw || (w->flags & (WFLAG_KEEP_OTHERS | WFLAG_KEEP))) continue;
          if (removeWindow(ed, *w)) {
            again = true;
            break;
          }
        }
      }
      fr.curWindow = cw;
      fr.curBuffer = cw->buffer;
      return 1;
    }
  }
  // The dot's screen row, kept so that its line does not jump when the window grows.
  const int screenRow = cw->dotLineNo - cw->topLineNo + cw->topRow;
  for (Window* w = fr.windows; w;) {
    Window* next = w->next;
    if (w != cw) {
      unlink(fr, w);
      releaseWindow(ed, w);
    }
    w = next;
  }
  fr.view.windowCount = 1;
  cw->topRow = fr.view.topRow;
  cw->leftCol = 0;
  cw->view.totalHeight = static_cast<uint16_t>(fr.lastRow - fr.view.topRow);
  cw->view.totalWidth = fr.width;
  cw->topLineNo = std::max(cw->dotLineNo - (screenRow - cw->topRow), 0);
  layout(ed, *cw);
  ed.display.garbage = true;
  return 1;
}

int changeWindowDepth(Editor& ed, int f, int n) { return changeSize(ed, f, n, true); }
int changeWindowWidth(Editor& ed, int f, int n) { return changeSize(ed, f, n, false); }

int resizeAllWindows(Editor& ed, int f, int n) {
  int dir = !f ? 2 : n > 0 ? 1 : n < 0 ? -1 : 0;
  retile(ed, *ed.curFrame, dir);
  return 1;
}

int popupWindow(Editor& ed, int f, int n) {
  // An argument of 2 or more does nothing and still reports success.
  if (f && n >= 2) return 1;
  std::string name;
  int r = fetchArgument(ed, "Popup buffer", 0x01, name, 128);
  if (r < 0) return r;
  // The low byte goes to findBuffer, the rest to popupWindowFor. No argument takes any window, 0
  // only one that already shows the buffer, and other values prefer windows on internal buffers.
  // The chosen window becomes current in each case.
  unsigned flags = !f ? 0x101 : n == 0 ? 0x500 : 0x301;
  // An empty answer just moves on to the next window.
  if (name.empty()) {
    Window* w = nextFrom(*ed.curFrame, ed.curWindow(), true, 0x01);
    if (w) make_current(ed, *w);
    return 1;
  }
  Buffer* bp = findBuffer(ed, name, flags & 0xff);
  if (!bp) return mlWrite(ed, ML_ERROR, "[No such buffer %s]", name.c_str());
  return popup_buffer(ed, *bp, flags);
}

}  // namespace cmd
}  // namespace jo
