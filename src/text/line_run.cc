// Runs of detached lines and the lines they are built from.
#include "text/line_run.hh"

#include <algorithm>
#include <cstring>

#include "core/line.hh"
#include "text/line_edit.hh"
#include "text/text_surgery.hh"

namespace jo {

// Both links of lp are overwritten, so neighbours in a ring would be left pointing at it.
void LineRun::append(Line* lp) {
  lp->next = nullptr;
  lp->prev = last_;
  if (last_)
    last_->next = lp;
  else
    first_ = lp;
  last_ = lp;
  ++count_;
}

bool LineRun::appendText(std::string_view text) {
  if (text.empty()) return true;
  // Dropping one final break makes "a\nb\n" two lines, while a lone "\n" still gives one empty
  // line.
  if (text.back() == '\n') text.remove_suffix(1);
  for (;;) {
    size_t nl = text.find('\n');
    std::string_view piece = text.substr(0, nl);
    // Longer pieces are cut at the line limit; the rest follows on new lines.
    do {
      // The loop body runs at least once, so an empty piece between two breaks becomes an empty
      // line.
      size_t len = std::min(piece.size(), static_cast<size_t>(kMaxLineLength));
      Line* lp = lineFromBytes(piece.substr(0, len));
      // Lines appended so far stay in the run, which still owns and counts them.
      if (!lp) return false;
      append(lp);
      piece.remove_prefix(len);
    } while (!piece.empty());
    if (nl == std::string_view::npos) return true;
    text.remove_prefix(nl + 1);
  }
}

void LineRun::clear() {
  for (Line* lp = first_; lp;) {
    // The walk ends at last_ instead of relying on a null link, and reads next before the line is
    // freed.
    Line* nx = lp == last_ ? nullptr : lp->next;
    lineFree(lp);
    lp = nx;
  }
  release();
}

void LineRun::adopt(Line* first, Line* last, int32_t count) {
  // Lines already held are freed first, so the adopted ones must not be among them; first and last
  // must not be null.
  clear();
  first_ = first;
  last_ = last;
  count_ = count;
  first->prev = nullptr;
  last->next = nullptr;
}

Line* lineFromBytes(std::string_view bytes) {
  int n = static_cast<int>(std::min(bytes.size(), static_cast<size_t>(kMaxLineLength)));
  Line* lp = lineAlloc(n, false);
  if (lp) std::memcpy(lp->text(), bytes.data(), static_cast<size_t>(n));
  return lp;
}

Line* lineFromBytesPacked(std::string_view bytes) {
  int n = static_cast<int>(std::min(bytes.size(), static_cast<size_t>(kMaxLineLength)));
  Line* lp = lineAllocPacked(n);
  if (lp) std::memcpy(lp->text(), bytes.data(), static_cast<size_t>(n));
  return lp;
}

// On success the old line is freed, so callers must go on with the returned pointer.
Line* linePacked(Line* lp) {
  if (lineInArena(lp)) return lp;
  Line* np = lineFromBytesPacked({lp->text(), lp->length});
  if (!np) return lp;
  np->flags = lp->flags;
  lineFree(lp);
  return np;
}

void lineTruncate(Line* lp, int n) {
  // An n outside 0 to length leaves the line untouched.
  if (n < 0 || n > lp->length) return;
  lp->spare = static_cast<uint8_t>(lp->spare + (lp->length - n));
  lp->length = static_cast<uint16_t>(n);
  lp->text()[n] = '\0';
}

// The bytes must not lie in the line's own text: when it has to grow, the old line is freed before
// they are copied.
bool lineAppendBytes(Line*& lp, std::string_view bytes) {
  int n = static_cast<int>(bytes.size());
  if (!lp) {
    lp = lineFromBytes(bytes);
    return lp != nullptr;
  }
  if (n > lp->spare) {
    // Made to size again, with up to eight spare bytes.
    Line* g = lineAlloc(lp->length + n, false);
    if (!g) return false;
    std::memcpy(g->text(), lp->text(), lp->length);
    g->flags = lp->flags;
    // The new line was allocated at its final length, so n is handed back to spare and the old
    // length restored; the shared steps below then work for both cases. With length 5 and n 4,
    // length goes 9, 5, 9. A spare that wraps at 256 here wraps back when n is subtracted.
    g->spare = static_cast<uint8_t>(g->spare + n);
    g->length = lp->length;
    lineFree(lp);
    lp = g;
  }
  std::memcpy(lp->text() + lp->length, bytes.data(), static_cast<size_t>(n));
  lp->spare = static_cast<uint8_t>(lp->spare - n);
  lp->length = static_cast<uint16_t>(lp->length + n);
  lp->text()[lp->length] = '\0';
  return true;
}

bool appendLine(Line* head, std::string_view text) {
  Line* lp = lineFromBytes(text);
  if (!lp) return false;
  // Clears the changed flag that lineFromBytes leaves on a new line.
  lp->flags = 0;
  // In a ring, the place before the head is the end, so lines keep the order in which they were
  // appended.
  linkBefore(head, lp);
  return true;
}

void freeRing(Line* head) {
  if (!head) return;
  for (Line* lp = head->next; lp != head;) {
    Line* nx = lp->next;
    lineFree(lp);
    lp = nx;
  }
  // The head goes last because the loop compares against it to know when the ring is done.
  lineFree(head);
}

}  // namespace jo
