// Narrows cut whole lines out of the ring with spliceOut and keep them aside;
// widening splices them back before the line that took their place.
#include "text/narrow.hh"

#include <new>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/editor.hh"
#include "core/narrow.hh"
#include "core/out_of_memory.hh"
#include "text/line_edit.hh"
#include "text/line_run.hh"
#include "text/line_scheme.hh"
#include "text/splice.hh"
#include "text/text_surgery.hh"
#include "text/undo.hh"

namespace jo {
namespace {

Anchor* anchorOf(const Buffer& bp, uint32_t id) {
  for (Anchor* a = bp.anchors; a; a = a->next)
    if (a->id == id) return a;
  return nullptr;
}

// The line's anchor bits as its anchors are now.
void refreshAnchorFlags(const Buffer& bp, Line* lp) {
  constexpr uint16_t kAll = LINE_ANCHOR_ALPHA | LINE_ANCHOR_NARROW | LINE_ANCHOR_OTHER;
  lp->flags &= static_cast<uint16_t>(~kAll);
  for (Anchor* a = bp.anchors; a; a = a->next)
    if (a->line == lp) lp->flags |= anchorLineFlag(a->id);
}

// The number of lp in the ring (lineCount for the head line), or -1 when
// lp is not in it.
int32_t ringNumber(const Buffer& bp, const Line* lp) {
  if (lp == bp.head) return bp.lineCount;
  int32_t no = 0;
  for (const Line* p = bp.firstLine(); p != bp.head; p = p->next, ++no)
    if (p == lp) return no;
  return -1;
}

Narrow* narrowHolding(const Buffer& bp, const Line* lp) {
  for (Narrow* np = bp.narrows; np; np = np->next)
    for (const Line* p = np->firstHidden;; p = p->next) {
      if (p == lp) return np;
      if (p == np->lastHidden) break;
    }
  return nullptr;
}

void link(Buffer& bp, Narrow* np) {
  Narrow** pp = &bp.narrows;
  while (*pp && (*pp)->id > np->id) pp = &(*pp)->next;
  np->next = *pp;
  *pp = np;
}

void unlink(Buffer& bp, Narrow* np) {
  for (Narrow** pp = &bp.narrows; *pp; pp = &(*pp)->next)
    if (*pp == np) {
      *pp = np->next;
      return;
    }
}

int slotOf(const Line* lp) { return (lp->flags & LINE_SCHEME_MASK) >> 12; }

void showScheme(Buffer& bp, Line* lp, const Narrow* np) {
  int slot = lineSchemeSlot(bp, static_cast<uint16_t>(np->scheme));
  lp->flags = static_cast<uint16_t>((lp->flags & ~LINE_SCHEME_MASK) | (slot << 12) | LINE_CHANGED);
}

// The line loses the scheme np gave it, taking that of another narrow
// still anchored there.
void dropScheme(Buffer& bp, Line* lp, const Narrow* np) {
  if (np->scheme < 0 || !slotOf(lp) || bp.lineSchemes[slotOf(lp)] != np->scheme) return;
  lp->flags = static_cast<uint16_t>((lp->flags & ~LINE_SCHEME_MASK) | LINE_CHANGED);
  for (Narrow* other = bp.narrows; other; other = other->next) {
    Anchor* a = anchorOf(bp, other->id);
    if (other != np && other->scheme >= 0 && a && a->line == lp) return showScheme(bp, lp, other);
  }
}

void setNarrowMode(Editor& ed, Buffer& bp) {
  bp.modes.set(Mode::Narrow, bp.narrows != nullptr);
  forBufferWindows(ed, &bp, [](Window& w) { w.updateFlags |= UPD_MODE; });
}

}  // namespace

Narrow* createNarrow(Editor& ed, Buffer& bp, Line* first, int32_t firstNo, int32_t endNo, uint32_t idOrType,
                     int32_t sequence, int32_t scheme) {
  int32_t count = endNo - firstNo;
  if (count > bp.lineCount - firstNo) count = bp.lineCount - firstNo;
  if (count <= 0 || first == bp.head) return nullptr;
  uint32_t id = idOrType;
  if (!(id & kAnchorNarrowBase)) {
    uint32_t seq = 0;
    if (sequence >= 0) {
      seq = static_cast<uint32_t>(sequence);
    } else {
      for (Narrow* np = bp.narrows; np; np = np->next)
        if (np->sequence() + 1 > seq) seq = np->sequence() + 1;
    }
    id = kAnchorNarrowBase | (idOrType << 20) | (seq & 0xfffff);
  }
  auto* np = new (std::nothrow) Narrow;
  if (!np) {
    reportOutOfMemory(ed);
    return nullptr;
  }
  Line* last = first;
  for (int32_t i = 1; i < count; ++i) last = last->next;
  Line* after = last->next;
  np->id = id;
  np->startLineNo = firstNo;
  // Offset 0 even on the head line, which has no character to stand after.
  if (!setAnchor(ed, bp, id, after, 0, true)) {
    delete np;
    return nullptr;
  }
  // Anchors on the hidden lines (marks, narrows made before) stay with their
  // text rather than gathering at the cut, so widening puts them back.
  std::vector<std::pair<Anchor*, Line*>> kept;
  try {
    std::unordered_set<const Line*> hidden;
    for (Line* lp = first;; lp = lp->next) {
      if (lp->flags & (LINE_ANCHOR_ALPHA | LINE_ANCHOR_NARROW | LINE_ANCHOR_OTHER)) hidden.insert(lp);
      if (lp == last) break;
    }
    for (Anchor* a = bp.anchors; a; a = a->next)
      if (hidden.count(a->line)) kept.emplace_back(a, a->line);
  } catch (const std::bad_alloc&) {
    removeAnchor(bp, id);
    delete np;
    reportOutOfMemory(ed);
    return nullptr;
  }
  LineRun run;
  np->hiddenCount = spliceOut(ed, bp, first, firstNo, count, run, 0);
  np->firstHidden = run.first();
  np->lastHidden = run.last();
  run.release();
  for (auto& [a, lp] : kept) {
    a->line = lp;
    lp->flags |= anchorLineFlag(a->id);
  }
  refreshAnchorFlags(bp, after);
  if (scheme >= 0) {
    np->scheme = scheme;
    showScheme(bp, after, np);
  }
  link(bp, np);
  setNarrowMode(ed, bp);
  undoNarrow(ed, bp, true, firstNo, np->hiddenCount, id, np->scheme);
  return np;
}

void removeNarrow(Editor& ed, Buffer& bp, Narrow* np, bool withPartner) {
  Anchor* a = anchorOf(bp, np->id);
  Line* at = a ? a->line : bp.head;
  int32_t no = ringNumber(bp, at);
  // An anchor hidden by a later narrow comes back with that narrow first.
  while (no < 0) {
    Narrow* holder = narrowHolding(bp, at);
    if (!holder || holder == np) {
      at = bp.head;
      no = bp.lineCount;
      break;
    }
    removeNarrow(ed, bp, holder, false);
    no = ringNumber(bp, at);
  }
  LineRun run;
  run.adopt(np->firstHidden, np->lastHidden, np->hiddenCount);
  int32_t back = spliceIn(ed, bp, at, no, run, 0);
  removeAnchor(bp, np->id);
  unlink(bp, np);
  dropScheme(bp, at, np);
  setNarrowMode(ed, bp);
  undoNarrow(ed, bp, false, no, back, np->id, np->scheme);
  uint32_t type = np->type();
  uint32_t seq = np->sequence();
  delete np;
  if (!withPartner || (type != NARROW_BELOW && type != NARROW_ABOVE)) return;
  uint32_t other = kAnchorNarrowBase | ((NARROW_BELOW + NARROW_ABOVE - type) << 20) | seq;
  for (Narrow* p = bp.narrows; p; p = p->next)
    if (p->id == other) return removeNarrow(ed, bp, p, false);
}

Narrow* findNarrowAt(const Buffer& bp, const Line* lp) {
  if (!(lp->flags & LINE_ANCHOR_NARROW)) return nullptr;
  for (Narrow* np = bp.narrows; np; np = np->next) {
    Anchor* a = anchorOf(bp, np->id);
    if (a && a->line == lp) return np;
  }
  return nullptr;
}

long openNarrowsInRange(Editor& ed, Buffer& bp, Line* from, Line* to, bool includeEnd) {
  if (from == to || !bp.narrows) return 0;
  long gained = 0;
  for (bool again = true; again;) {
    again = false;
    for (Line* lp = from->next;; lp = lp->next) {
      if (lp == to && !includeEnd) break;
      if (Narrow* np = findNarrowAt(bp, lp)) {
        for (Line* p = np->firstHidden;; p = p->next) {
          gained += p->length + 1;
          if (p == np->lastHidden) break;
        }
        removeNarrow(ed, bp, np, false);
        again = true;
        break;
      }
      if (lp == to || lp == bp.head) break;
    }
  }
  return gained;
}

namespace {

void emitBefore(const Buffer& bp, const Line* lp, std::vector<const Narrow*>& done,
                const std::function<void(const Line*)>& fn);

void emitRun(const Buffer& bp, const Narrow* np, std::vector<const Narrow*>& done,
             const std::function<void(const Line*)>& fn) {
  for (const Line* p = np->firstHidden;; p = p->next) {
    emitBefore(bp, p, done, fn);
    fn(p);
    if (p == np->lastHidden) break;
  }
}

// The hidden lines that stood before lp: newest narrow first, since each
// later one hid the lines just above the earlier ones.
void emitBefore(const Buffer& bp, const Line* lp, std::vector<const Narrow*>& done,
                const std::function<void(const Line*)>& fn) {
  if (!(lp->flags & LINE_ANCHOR_NARROW) && lp != bp.head) return;
  for (const Narrow* np = bp.narrows; np; np = np->next) {
    Anchor* a = anchorOf(bp, np->id);
    if (!a || a->line != lp) continue;
    bool seen = false;
    for (const Narrow* d : done) seen = seen || d == np;
    if (seen) continue;
    done.push_back(np);
    emitRun(bp, np, done, fn);
  }
}

}  // namespace

void forEachWholeLine(const Buffer& bp, const std::function<void(const Line*)>& fn) {
  std::vector<const Narrow*> done;
  for (const Line* lp = bp.firstLine();; lp = lp->next) {
    emitBefore(bp, lp, done, fn);
    if (lp == bp.head) break;
    fn(lp);
  }
}

std::string wholeTextFrom(const Buffer& bp, const Line* lp, int off, long n) {
  std::vector<const Narrow*> done;
  // What was hidden before the region's end line is inside the region too.
  return textFrom(bp, lp, off, n, [&](const Line* at, std::string& s) {
    emitBefore(bp, at, done, [&s](const Line* p) {
      s.append(p->text(), static_cast<size_t>(p->length));
      s.push_back('\n');
    });
  });
}

int32_t wholeLineNumber(const Buffer& bp, const Line* lp) {
  if (!bp.narrows) return ringNumber(bp, lp);
  int32_t i = 0, found = -1;
  forEachWholeLine(bp, [&](const Line* p) {
    if (p == lp) found = i;
    ++i;
  });
  return found < 0 ? i : found;
}

Line* revealWholeLine(Editor& ed, Buffer& bp, int32_t no, int32_t& ringNo) {
  const Line* target = bp.head;
  int32_t i = 0;
  forEachWholeLine(bp, [&](const Line* p) {
    if (i++ == no) target = p;
  });
  Line* lp = const_cast<Line*>(target);
  while ((ringNo = ringNumber(bp, lp)) < 0) {
    Narrow* holder = narrowHolding(bp, lp);
    if (!holder) return bp.head;
    removeNarrow(ed, bp, holder, false);
  }
  return lp;
}

void undoNarrowRecord(Editor& ed, const UndoRecord& r) {
  Buffer* bp = ed.curBuffer();
  if (!bp || r.order.empty()) return;
  uint32_t id = static_cast<uint32_t>(r.order[0]);
  if (r.kind & 0x01) {
    for (Narrow* np = bp->narrows; np; np = np->next)
      if (np->id == id) return removeNarrow(ed, *bp, np, false);
    return;
  }
  if (r.lineNo < 0 || r.lineNo >= bp->lineCount) return;
  int32_t scheme = r.order.size() > 1 ? r.order[1] : -1;
  createNarrow(ed, *bp, lineAtNumber(*bp, r.lineNo), r.lineNo, r.lineNo + r.count, id, -1, scheme);
}

}  // namespace jo
