// Buffer construction, teardown and the invariant check.
#include "core/buffer.hh"

#include <cstdlib>
#include <new>

#include "core/narrow.hh"
#include "core/window.hh"

namespace jo {

// Builds and tears down a buffer, checks its structure, and carries dot and mark between window
// and buffer. The lines form a circular list around a textless head line, so a walk starts at
// head->next and ends on reaching the head again. Lines hidden by a narrowing hang outside that
// ring on their Narrow record, from firstHidden to lastHidden, so teardown frees them apart from
// the ring and the invariant check searches them separately for anchors. The saved positions
// matter once no window shows the buffer, and checkInvariants holds them to the ring only then.
void freeNarrows(Buffer& bp) {
  while (Narrow* np = bp.narrows) {
    bp.narrows = np->next;
    for (Line* lp = np->firstHidden; lp;) {
      // The successor is read before lineFree releases the line. The run ends at lastHidden by
      // comparison, so that line's own next is not followed.
      Line* nx = lp == np->lastHidden ? nullptr : lp->next;
      lineFree(lp);
      lp = nx;
    }
    delete np;
  }
}

// A tab or indent width of 0 in the defaults becomes 8, so neither width starts out as zero.
Buffer::Buffer(std::string_view bufferName, const BufferDefaults& d)
    : fileMode(d.fileMode),
      name(bufferName),
      fillCol(d.fillCol),
      scheme(d.scheme),
      modes(d.modes),
      fillMode(d.fillMode),
      tabWidth(d.tabWidth ? d.tabWidth : 8),
      indentWidth(d.indentWidth ? d.indentWidth : 8),
      encoding(d.encoding) {
  // The initialisers have already run, but a constructor that throws gets no destructor call, so
  // the failure is raised before the buffer owns any line.
  head = lineAllocHead();
  if (!head) throw std::bad_alloc();
  head->flags = 0;
  // The modes were copied whole from the defaults. Nact marks a buffer whose text is not yet read,
  // and a set bit would make checkInvariants skip the saved line numbers.
  modes.clear(Mode::Nact);
  // With no lines yet the dot can only rest on the head. Its saved number 0 then equals lineCount
  // 0, as checkInvariants demands.
  savedDotLine = head;
}

Buffer::~Buffer() {
  std::free(localBindings);  // grown with realloc by the binding code
  // The ring goes before the head, since freeLines leaves the head in place and the head is
  // released on its own afterwards.
  freeLines();
  lineFree(head);
  freeNarrows(*this);
  while (anchors) {
    Anchor* a = anchors;
    anchors = a->next;
    delete a;
  }
}

// Reports the first broken rule it meets. One pass over the ring checks links, text and saved
// positions together, then a second stage looks up each anchor.
std::string Buffer::checkInvariants() const {
  if (!head) return "no head line";
  if (head->length != 0) return "head line holds text";
  // Saved positions count while no window shows the buffer; one not yet
  // read keeps only the line it is to open at.
  bool savedCount = windowCount == 0 && !modes.has(Mode::Nact);
  // Until it is incremented at the end of the loop body, count is the 0-based number of lp, which
  // is what the saved line numbers are compared with.
  int32_t count = 0;
  // The head is never visited by the loop, so positions resting on it are accepted here. A null
  // mark means no mark and also passes, while a null dot does not.
  bool dotSeen = savedDotLine == head, markSeen = savedMarkLine == nullptr || savedMarkLine == head;
  for (const Line* lp = head->next; lp != head; lp = lp->next) {
    if (lp->next->prev != lp || lp->prev->next != lp) return "ring not linked both ways";
    if (lp->text()[lp->length] != '\0') return "line text not NUL-terminated";
    if (savedDotLine == lp) {
      dotSeen = true;
      // An offset equal to the length is valid: it is the place after the last character.
      if (savedDotOffset > lp->length) return "saved dot offset outside its line";
      if (savedCount && savedDotLineNo != count) return "saved dot line number is not its line's";
    }
    if (savedMarkLine == lp) {
      markSeen = true;
      if (savedMarkOffset > lp->length) return "saved mark offset outside its line";
      if (savedCount && savedMarkLineNo != count) return "saved mark line number is not its line's";
    }
    // This also bounds the walk if the links never lead back to the head. With lineCount 2, a
    // third line makes count 3 and ends it.
    if (++count > lineCount) return "line count too small";
  }
  // In an empty ring the loop body never runs, so the head's own links are tested here.
  if (head->next->prev != head || head->prev->next != head) return "head line not linked";
  if (count != lineCount) return "line count wrong";
  if (savedCount) {
    // The head counts as the line after the last one: in a buffer of 3 lines numbered 0 to 2, a
    // dot on the head has number 3.
    if (savedDotLine == head && savedDotLineNo != lineCount) return "saved dot line number is not its line's";
    if (savedTopLineNo < 0) return "saved top line number below zero";
  }
  // While a window shows the buffer, the saved lines may be out of date and need not be in the
  // ring.
  if (windowCount == 0) {
    if (!dotSeen) return "saved dot line not in the ring";
    if (!markSeen) return "saved mark line not in the ring";
  }
  for (const Anchor* a = anchors; a; a = a->next) {
    bool found = a->line == head;
    for (const Line* lp = head->next; !found && lp != head; lp = lp->next) found = lp == a->line;
    // Anchors on narrowed-out lines wait there to come back with them.
    for (const Narrow* np = narrows; !found && np; np = np->next)
      for (const Line* lp = np->firstHidden; !found; lp = lp->next) {
        found = lp == a->line;
        // The test comes after the comparison so that lastHidden itself is searched too.
        if (lp == np->lastHidden) break;
      }
    if (!found) return "anchor line not in the ring";
    if (a->offset > a->line->length) return "anchor offset outside its line";
    if (!(a->line->flags & anchorLineFlag(a->id))) return "anchor line lacks its kind's flag";
  }
  return {};
}

// Line, number and offset are copied together because checkInvariants expects them to agree once
// windowCount is 0.
void savePositions(Buffer& bp, const Window& wp) {
  bp.savedTopLineNo = wp.topLineNo;
  bp.savedDotLine = wp.dotLine;
  bp.savedDotLineNo = wp.dotLineNo;
  bp.savedDotOffset = wp.dotOffset;
  bp.savedMarkLine = wp.markLine;
  bp.savedMarkLineNo = wp.markLineNo;
  bp.savedMarkOffset = wp.markOffset;
}

// Walks from the first line and stops at the head, so a number past the end yields the head
// instead of going round again. With 3 lines, both 3 and 7 give the head; zero or a negative
// number gives the first line.
Line* lineAtNumber(const Buffer& bp, int32_t no) {
  Line* lp = bp.head->next;
  while (no-- > 0 && lp != bp.head) lp = lp->next;
  return lp;
}

}  // namespace jo
