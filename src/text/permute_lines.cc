// Reordering whole lines in place.
#include "text/permute_lines.hh"

#include <vector>

#include "text/line_edit.hh"
#include "text/text_surgery.hh"
#include "text/undo.hh"

namespace jo {

int permuteLines(Editor& ed, Window& w, Line* first, int32_t firstNo, std::span<const int32_t> order, bool keepPlaces) {
  Buffer& bp = *w.buffer;
  const int n = static_cast<int>(order.size());
  if (n == 0 || firstNo < 0 || firstNo + n > bp.lineCount) return 0;
  // The inverse of order, filled while order is checked: {2, 0, 1} gives place {1, 2, 0}.
  std::vector<int32_t> place(static_cast<size_t>(n), -1);  // old place -> new place
  for (int i = 0; i < n; ++i) {
    int32_t was = order[i];
    // n values, all in range and none repeated, must be a permutation; a bad order returns before
    // any link is touched.
    if (was < 0 || was >= n || place[was] >= 0) return 0;
    place[was] = i;
  }
  // The old sequence is saved first, because relinking overwrites the next pointers that lead
  // through it.
  std::vector<Line*> old;
  old.reserve(static_cast<size_t>(n));
  Line* lp = first;
  for (int i = 0; i < n; ++i, lp = lp->next) old.push_back(lp);
  Line* after = lp;
  Line* before = first->prev;
  if (std::vector<int32_t>* rec = undoSort(ed, w, n)) {
    (*rec)[0] = firstNo;
    for (int i = 0; i < n; ++i) (*rec)[i + 1] = order[i];
  }
  Line* prev = before;
  for (int i = 0; i < n; ++i) {
    Line* moved = old[order[i]];
    prev->next = moved;
    moved->prev = prev;
    moved->flags |= LINE_CHANGED;
    prev = moved;
  }
  prev->next = after;
  after->prev = prev;
  auto follow = [&](Line*& line, int32_t& no, uint16_t& off) {
    if (no < firstNo || no >= firstNo + n) return;
    if (!keepPlaces) {
      no = firstNo + place[no - firstNo];
      return;
    }
    line = old[order[no - firstNo]];
    if (off > line->length) off = line->length;
  };
  forEachDot(ed, bp, follow);
  forEachMark(ed, bp, follow);
  forBufferWindows(ed, &bp, [&](Window& v) { v.updateFlags |= kUpdLines; });
  logChange(bp, firstNo, firstNo + n - 1, 0);
  verifyText(ed, bp, "permuteLines");
  return 1;
}

}  // namespace jo
