// Narrows cut whole lines out of the ring with spliceOut and keep them aside;
// widening splices them back before the line that took their place.
#include "text/narrow.hh"

#include <algorithm>
#include <new>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/editor.hh"
#include "core/macro_service.hh"
#include "core/narrow.hh"
#include "core/out_of_memory.hh"
#include "text/buffer_list.hh"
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

namespace {

// A markup command that deleted the buffer it ran on.
constexpr int kBufferGone = -2;

// Runs the markup command on the current window's dot at (lp, no, 0) and
// puts the dot back by number afterwards, since the command may edit.
int runMarkupCommand(Editor& ed, Buffer& bp, int32_t markup, Line* lp, int32_t no, int n, std::string& text) {
  Window* cw = ed.curWindow();
  if (!cw || cw->buffer != &bp) return 0;
  int32_t savedNo = cw->dotLineNo;
  int savedOff = cw->dotOffset;
  cw->setDot(lp, no, 0);
  int r = runResultHook(ed, bp, markup, 1, n, text);
  if (!bufferExists(ed, &bp)) return kBufferGone;
  if (cw->buffer == &bp) {
    if (savedNo > bp.lineCount) savedNo = bp.lineCount;
    Line* back = lineAtNumber(bp, savedNo);
    cw->setDot(back, savedNo, std::min<int>(savedOff, back->length));
  }
  return r;
}

// The first revealed line (number no) takes text, up to any line end.
void setFirstText(Editor& ed, Buffer& bp, Line* lp, int32_t no, std::string_view text) {
  Window* cw = ed.curWindow();
  if (!cw || cw->buffer != &bp || lp == bp.head) return;
  text = text.substr(0, std::min(text.find('\n'), static_cast<size_t>(kMaxLineLength)));
  Position saved = cw->dot();
  bool sameLine = saved.line == lp;
  cw->setDot(lp, no, 0);
  (void)deleteChars(ed, *cw, lp->length, nullptr);
  (void)insertBytes(ed, *cw, text);
  Line* now = cw->dotLine;
  if (sameLine)
    cw->setDot(now, no, std::min<int>(saved.offset, now->length));
  else
    cw->setDot(saved.line, saved.lineNo, saved.offset);
}

// A dot or mark, where it is kept.
struct PositionRef {
  Line** line;
  int32_t* no;
  uint16_t* offset;
};

// The dots and marks on lines [firstNo, endNo): they go to the marker line.
std::vector<PositionRef> positionsIn(Editor& ed, Buffer& bp, int32_t firstNo, int32_t endNo) {
  std::vector<PositionRef> out;
  auto pick = [&](Line*& lp, int32_t& no, uint16_t& off) {
    if (no >= firstNo && no < endNo) out.push_back({&lp, &no, &off});
  };
  forEachDot(ed, bp, pick);
  forEachMark(ed, bp, pick);
  return out;
}

}  // namespace

Narrow* createNarrow(Editor& ed, Buffer& bp, Line* first, int32_t firstNo, int32_t endNo, uint32_t idOrType,
                     int32_t sequence, int32_t scheme, const NarrowMarker& marker) {
  if (first == bp.head || endNo - firstNo <= 0 || firstNo >= bp.lineCount) return nullptr;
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
  // The marker text first: the markup command may edit the lines to hide.
  int32_t markup = marker.markup;
  std::string markerText;
  bool marked = false;
  std::string firstText;
  if (markup != 0 && (!marker.restoring || marker.text)) {
    if (marker.text) {
      markerText = *marker.text;
      marked = true;
    } else if (markup > 0) {
      int r = runMarkupCommand(ed, bp, markup, first, firstNo, static_cast<int>((id >> 20) & 0x0f), markerText);
      if (r == kBufferGone) return nullptr;
      marked = r > 0;
      first = lineAtNumber(bp, firstNo);
      if (first == bp.head) return nullptr;
    }
  }
  if (markup > 0) firstText.assign(first->text(), static_cast<size_t>(first->length));
  int32_t count = std::min(endNo - firstNo, bp.lineCount - firstNo);
  if (count <= 0) return nullptr;
  auto* np = new (std::nothrow) Narrow;
  Line* markerLine = nullptr;
  if (marked) {
    markerLine = lineFromBytes(markerText.substr(0, markerText.find('\n')));
    if (markerLine) markerLine->flags |= LINE_NARROW_MARKER | LINE_PROTECTED;
  }
  if (!np) {
    if (markerLine) lineFree(markerLine);
    reportOutOfMemory(ed);
    return nullptr;
  }
  // A marker that cannot be made leaves the narrow without one.
  if (!markerLine) markup = marked ? 0 : markup;
  Line* last = first;
  for (int32_t i = 1; i < count; ++i) last = last->next;
  Line* after = last->next;
  np->id = id;
  np->startLineNo = firstNo;
  np->markup = markup;
  np->marked = markerLine != nullptr;
  // Offset 0 even on the head line, which has no character to stand after.
  if (!setAnchor(ed, bp, id, after, 0, true)) {
    if (markerLine) lineFree(markerLine);
    delete np;
    return nullptr;
  }
  // Anchors on the hidden lines (marks, narrows made before) stay with their
  // text rather than gathering at the cut, so widening puts them back.
  std::vector<std::pair<Anchor*, Line*>> kept;
  std::vector<PositionRef> onHidden;
  try {
    std::unordered_set<const Line*> hidden;
    for (Line* lp = first;; lp = lp->next) {
      if (lp->flags & (LINE_ANCHOR_ALPHA | LINE_ANCHOR_NARROW | LINE_ANCHOR_OTHER)) hidden.insert(lp);
      if (lp == last) break;
    }
    for (Anchor* a = bp.anchors; a; a = a->next)
      if (hidden.count(a->line)) kept.emplace_back(a, a->line);
    if (markerLine) onHidden = positionsIn(ed, bp, firstNo, firstNo + count);
  } catch (const std::bad_alloc&) {
    removeAnchor(bp, id);
    if (markerLine) lineFree(markerLine);
    delete np;
    reportOutOfMemory(ed);
    return nullptr;
  }
  LineRun run;
  np->hiddenCount = spliceOut(ed, bp, first, firstNo, count, run, 0);
  np->firstHidden = run.first();
  np->lastHidden = run.last();
  run.release();
  Line* anchorLine = after;
  if (markerLine) {
    LineRun one;
    one.append(markerLine);
    spliceIn(ed, bp, after, firstNo, one, 0);
    for (Anchor* a = bp.anchors; a; a = a->next)
      if (a->id == id) a->line = markerLine;
    for (const PositionRef& p : onHidden) {
      *p.line = markerLine;
      *p.no = firstNo;
      *p.offset = 0;
    }
    anchorLine = markerLine;
  }
  // Only now, since the ring is checked after every splice.
  for (auto& [a, lp] : kept) {
    a->line = lp;
    lp->flags |= anchorLineFlag(a->id);
  }
  refreshAnchorFlags(bp, after);
  refreshAnchorFlags(bp, anchorLine);
  if (scheme >= 0) {
    np->scheme = scheme;
    showScheme(bp, anchorLine, np);
  }
  link(bp, np);
  setNarrowMode(ed, bp);
  NarrowUndo extra{np->scheme, np->markup, false, markup > 0 ? firstText : std::string()};
  undoNarrow(ed, bp, true, firstNo, np->hiddenCount, id, std::move(extra));
  return np;
}

void removeNarrow(Editor& ed, Buffer& bp, Narrow* np, bool withPartner, const std::string* firstText, bool runMarkup) {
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
    // No macro runs while a narrow is being taken apart.
    removeNarrow(ed, bp, holder, false, nullptr, false);
    no = ringNumber(bp, at);
  }
  bool marked = np->marked && at != bp.head && (at->flags & LINE_NARROW_MARKER);
  std::string markerText;
  LineRun run;
  run.adopt(np->firstHidden, np->lastHidden, np->hiddenCount);
  Line* firstLine = run.first();
  int32_t back = 0;
  if (marked) {
    markerText.assign(at->text(), static_cast<size_t>(at->length));
    // In after the marker, then the marker out: what stood on it goes to
    // the first line revealed, anchors too.
    back = spliceIn(ed, bp, at->next, no + 1, run, 0);
    LineRun gone;
    spliceOut(ed, bp, at, no, 1, gone, 0);
  } else {
    back = spliceIn(ed, bp, at, no, run, 0);
  }
  removeAnchor(bp, np->id);
  unlink(bp, np);
  if (!marked) dropScheme(bp, at, np);
  if (marked) {
    // Narrows anchored on the marker now stand on the first line shown.
    refreshAnchorFlags(bp, firstLine);
    for (Narrow* other = bp.narrows; other; other = other->next) {
      Anchor* oa = anchorOf(bp, other->id);
      if (other->scheme >= 0 && oa && oa->line == firstLine) showScheme(bp, firstLine, other);
    }
  }
  setNarrowMode(ed, bp);
  // The markup command, or the text undo recorded, gives the first line.
  if (marked && firstText) {
    setFirstText(ed, bp, firstLine, no, *firstText);
  } else if (marked && np->markup > 0 && runMarkup) {
    std::string text = markerText;
    int r = runMarkupCommand(ed, bp, np->markup, firstLine, no, -static_cast<int>(np->type()), text);
    if (r == kBufferGone) {
      delete np;
      return;
    }
    if (r > 0 && ringNumber(bp, firstLine) == no) setFirstText(ed, bp, firstLine, no, text);
  }
  undoNarrow(ed, bp, false, no, back, np->id, NarrowUndo{np->scheme, np->markup, marked, markerText});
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

namespace {

long hiddenChars(const Narrow* np) {
  long n = 0;
  for (const Line* p = np->firstHidden;; p = p->next) {
    n += p->length + 1;
    if (p == np->lastHidden) break;
  }
  return n;
}

long markerChars(const Buffer& bp, const Narrow* np) {
  Anchor* a = anchorOf(bp, np->id);
  if (!np->marked || !a || !(a->line->flags & LINE_NARROW_MARKER)) return 0;
  return a->line->length + 1;
}

}  // namespace

long openNarrowsInRange(Editor& ed, Buffer& bp, Line*& from, Line* to, bool includeEnd, bool fromStart) {
  if (from == to || !bp.narrows) return 0;
  long gained = 0;
  if (fromStart && (from->flags & LINE_NARROW_MARKER)) {
    if (Narrow* np = findNarrowAt(bp, from)) {
      Line* before = from->prev;
      gained = hiddenChars(np) - markerChars(bp, np);
      removeNarrow(ed, bp, np, false, nullptr, false);
      from = before->next;
    }
  }
  for (bool again = true; again;) {
    again = false;
    for (Line* lp = from->next;; lp = lp->next) {
      if (lp == to && !includeEnd) break;
      if (Narrow* np = findNarrowAt(bp, lp)) {
        long marker = markerChars(bp, np);
        gained += hiddenChars(np) - marker;
        // A marker that ends the range leaves it with the hidden lines in.
        if (marker && lp == to) to = np->lastHidden;
        // The text is about to be deleted: no macro runs in the middle.
        removeNarrow(ed, bp, np, false, nullptr, false);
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
    // A narrow hidden inside another keeps its marker line among the lines.
    if (!(p->flags & LINE_NARROW_MARKER)) fn(p);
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
    if (!(lp->flags & LINE_NARROW_MARKER)) fn(lp);
  }
}

std::string wholeTextFrom(const Buffer& bp, const Line* lp, int off, long n) {
  std::vector<const Narrow*> done;
  std::string s;
  auto hidden = [&s](const Line* p) {
    s.append(p->text(), static_cast<size_t>(p->length));
    s.push_back('\n');
  };
  // What was hidden before a line the region reaches is inside the region
  // too; a marker line stands for that text and is not part of it.
  if (off == 0 && (lp->flags & LINE_NARROW_MARKER)) emitBefore(bp, lp, done, hidden);
  while (n > 0 && lp != bp.head) {
    bool marker = lp->flags & LINE_NARROW_MARKER;
    long take = std::min<long>(lp->length - off, n);
    if (!marker) s.append(lp->text() + off, static_cast<size_t>(take));
    n -= take;
    if (n == 0) break;
    if (!marker) s.push_back('\n');
    --n;
    lp = lp->next;
    off = 0;
    emitBefore(bp, lp, done, hidden);
  }
  return s;
}

int32_t wholeLineNumber(const Buffer& bp, const Line* lp) {
  if (!bp.narrows) return ringNumber(bp, lp);
  int32_t i = 0, found = -1;
  forEachWholeLine(bp, [&](const Line* p) {
    if (p == lp) found = i;
    ++i;
  });
  // A marker line counts as the line after the text it stands for.
  if (found < 0 && lp != bp.head && (lp->flags & LINE_NARROW_MARKER)) return wholeLineNumber(bp, lp->next);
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
    // The callers hold on to the buffer, which a macro could delete.
    removeNarrow(ed, bp, holder, false, nullptr, false);
  }
  return lp;
}

void undoNarrowRecord(Editor& ed, const UndoRecord& r) {
  Buffer* bp = ed.curBuffer();
  if (!bp || r.order.empty()) return;
  uint32_t id = static_cast<uint32_t>(r.order[0]);
  int32_t scheme = r.order.size() > 1 ? r.order[1] : -1;
  int32_t markup = r.order.size() > 2 ? r.order[2] : 0;
  bool marked = r.order.size() > 3 && r.order[3];
  if (r.kind & 0x01) {
    for (Narrow* np = bp->narrows; np; np = np->next)
      if (np->id == id) return removeNarrow(ed, *bp, np, false, markup > 0 ? &r.text : nullptr);
    return;
  }
  if (r.lineNo < 0 || r.lineNo >= bp->lineCount) return;
  NarrowMarker marker{marked ? &r.text : nullptr, markup, true};
  createNarrow(ed, *bp, lineAtNumber(*bp, r.lineNo), r.lineNo, r.lineNo + r.count, id, -1, scheme, marker);
}

}  // namespace jo
