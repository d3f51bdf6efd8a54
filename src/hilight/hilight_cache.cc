// The line-state cache: lookup, scanning on, and the edit hook.
#include "hilight/hilight_cache.hh"

#include <algorithm>

#include "core/buffer.hh"
#include "core/editor.hh"
#include "hilight/hilight_selector.hh"
#include "hilight/hilight_state.hh"
#include "search/search_state.hh"

namespace jo {
namespace {

// Further than this from the last known state, the table's look-back decides.
constexpr int32_t kScanOnLimit = 20000;

void catchUp(const Buffer& bp, HilightCache& c);
}  // namespace
void applyChange(HilightCache& c, int32_t lineCount, int32_t first, int32_t last, int32_t delta);
namespace {

HilightCache& cacheOf(const Editor& ed, Buffer& bp) {
  if (!bp.hilightCache) {
    bp.hilightCache = std::make_shared<HilightCache>();
    bp.hilightCache->seen = bp.changes.sequence();
  }
  HilightCache& c = *bp.hilightCache;
  catchUp(bp, c);
  if (c.generation != ed.hilight.generation || c.table != bp.hilight || c.linesSeen != bp.lineCount) {
    c = HilightCache{};
    c.generation = ed.hilight.generation;
    c.table = bp.hilight;
    c.linesSeen = bp.lineCount;
  }
  if (c.start.empty()) {
    c.start.push_back(HlState{});
    c.valid = 1;
  }
  return c;
}

// Line j's end state is known (start[j] valid): record it for line j + 1.
void advance(HilightCache& c, int32_t j, HlState end) {
  if (j < 0 || j + 1 < c.valid || j >= c.valid) return;
  int32_t k = j + 1;
  if (k < static_cast<int32_t>(c.start.size())) {
    if (k > c.suspectTo && c.start[k] == end) {
      c.valid = static_cast<int32_t>(c.start.size());
      c.suspectTo = -1;
      return;
    }
    c.start[k] = end;
  } else {
    c.start.push_back(end);
  }
  c.valid = k + 1;
  // Past the changed lines a match with an old state is proof again.
  if (c.valid > c.suspectTo) c.suspectTo = -1;
}

}  // namespace

void noteTextChange(Buffer& bp, int32_t first, int32_t last, int32_t delta) {
  if (bp.hilightCache) applyChange(*bp.hilightCache, bp.lineCount, first, last, delta);
}

void applyChange(HilightCache& c, int32_t lineCount, int32_t first, int32_t last, int32_t delta) {
  c.linesSeen = lineCount;
  if (last < c.base) {
    // Above the base: the cached lines only move.
    c.base += delta;
    return;
  }
  first -= c.base;
  last -= c.base;
  if (first < 0) {
    // Across the base: start again.
    c.start.clear();
    c.base = 0;
    c.valid = 0;
    c.suspectTo = -1;
    return;
  }
  const auto size = static_cast<int32_t>(c.start.size());
  if (first + 1 < size) {
    auto at = c.start.begin() + (first + 1);
    if (delta > 0) {
      c.start.insert(at, static_cast<size_t>(delta), HlState{});
    } else if (delta < 0) {
      c.start.erase(at, at + std::min<int32_t>(-delta, size - (first + 1)));
    }
  }
  if (c.suspectTo > first) c.suspectTo += delta;
  c.suspectTo = std::max(c.suspectTo, last + delta);
  c.valid = std::min(c.valid, first + 1);
  if (c.valid < 1) c.valid = 1;
}

namespace {

// The change log says "lines first..last (numbers after the change) hold new
// text and the rest moved by delta"; the cache wants the old range.
void catchUp(const Buffer& bp, HilightCache& c) {
  if (c.seen == bp.changes.sequence()) return;
  static thread_local std::vector<TextChange> changes;
  const bool kept = bp.changes.since(c.seen, changes);
  c.seen = bp.changes.sequence();
  if (!kept) {
    c.start.clear();
    c.base = 0;
    c.valid = 0;
    c.suspectTo = -1;
    c.linesSeen = bp.lineCount;
    return;
  }
  for (const TextChange& t : changes) applyChange(c, bp.lineCount, t.first, t.last - t.delta, t.delta);
}

// The state a base line far from every known one starts in: the buffer's
// own table, or the one the selector finds above it.
HlState baseState(const Editor& ed, const Buffer& bp, const HilightTable& T, const Line* lp, int32_t back) {
  HlState s{};
  if (!(T.flags & HT_SELECTOR)) return s;
  for (int32_t k = 0; k < back; ++k) lp = lp->prev;
  const int no = selectedTable(ed, bp, T.selector, lp);
  if (no > 0 && no != bp.hilight && ed.hilight.tables[no]) s.table = static_cast<uint8_t>(no);
  return s;
}

}  // namespace

std::optional<HlContext> hilightContext(const Editor& ed, const Buffer& bp) {
  if (!bp.hilight || !ed.hilight.tables[bp.hilight]) return std::nullopt;
  return HlContext{ed.hilight.tables, bp.hilight, ed.search.tables, bp.charMask};
}

HlState scanCounted(const Editor& ed, const HlContext& cx, const Line* lp, HlState start, std::vector<HlRun>* runs) {
  ++ed.hilight.linesScanned;
  return scanLine(cx, std::string_view(lp->text(), lp->length), start, runs);
}

HlState lineStartState(const Editor& ed, Buffer& bp, const Line* lp, int32_t no) {
  auto cx = hilightContext(ed, bp);
  if (!cx) return HlState{};
  HilightCache& c = cacheOf(ed, bp);
  int32_t i = no - c.base;
  if (i >= 0 && i < c.valid) return c.start[i];
  if (i < 0 || i - (c.valid - 1) > kScanOnLimit) {
    const HilightTable& T = *ed.hilight.tables[bp.hilight];
    const int32_t back = std::min<int32_t>((T.flags & HT_LOOK_BACK) ? T.lines : 0, no);
    c.start.assign(1, baseState(ed, bp, T, lp, back));
    c.base = no - back;
    c.valid = 1;
    c.suspectTo = -1;
    i = back;
  }
  const int32_t from = c.valid - 1;
  const Line* l = lp;
  for (int32_t k = from; k < i; ++k) l = l->prev;
  for (int32_t j = from; j < i && c.valid <= i; ++j, l = l->next)
    advance(c, j, scanCounted(ed, *cx, l, c.start[j], nullptr));
  return c.start[i];
}

bool knownStartState(const Editor& ed, const Buffer& bp, int32_t no, HlState& out) {
  HilightCache* c = bp.hilightCache.get();
  if (c) catchUp(bp, *c);
  if (!c || c->generation != ed.hilight.generation || c->linesSeen != bp.lineCount || c->table != bp.hilight ||
      no < c->base || no - c->base >= c->valid)
    return false;
  out = c->start[no - c->base];
  return true;
}

void noteLineScanned(const Editor& ed, Buffer& bp, int32_t no, HlState end) {
  if (!hilightContext(ed, bp)) return;
  HilightCache& c = cacheOf(ed, bp);
  advance(c, no - c.base, end);
}

}  // namespace jo
