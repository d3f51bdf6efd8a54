// Splicing runs of whole lines in and out of a buffer.
#include "text/splice.hh"

#include <string>

#include "text/line_edit.hh"
#include "text/line_run.hh"
#include "text/text_surgery.hh"
#include "text/undo.hh"

namespace jo {

// Moves whole lines between a buffer's ring and a LineRun by relinking them, and corrects what
// refers to them by line number or pointer. Both directions fix the links and the line count
// first, then top lines, dots and marks, and end with the change log and the check. Undo text for
// a removal is gathered while the lines are still linked. setBufferText builds on spliceIn to
// replace the whole text.
int32_t spliceIn(Editor& ed, Buffer& bp, Line* before, int32_t beforeNo, LineRun& run, unsigned flags) {
  const int32_t k = run.count();
  if (k == 0) return 0;
  Line* first = run.first();
  Line* last = run.last();
  run.release();
  first->prev = before->prev;
  last->next = before;
  before->prev->next = first;
  before->prev = last;
  bp.lineCount += k;
  forEachTopLine(ed, bp, [&](int32_t& top) {
    // A top line equal to beforeNo stays, so that window shows the new lines, while a dot or mark
    // there moves down with its line.
    if (top > beforeNo) top += k;
  });
  auto shift = [&](Line*&, int32_t& no, uint16_t&) {
    if (no >= beforeNo) no += k;
  };
  forEachDot(ed, bp, shift);
  forEachMark(ed, bp, shift);
  forBufferWindows(ed, &bp, [&](Window& w) { w.updateFlags |= UPD_ALL; });
  if (flags & SPLICE_UNDO) {
    // One undo step takes the whole run out again.
    int chars = 0;
    for (Line* lp = first; lp != before; lp = lp->next) chars += lp->length + 1;
    // The record's position is the end of the run, since undo steps back over the count from
    // there. Lines "ab" and "c" count 3 + 2 = 5.
    undoInsertedAt(ed, bp, beforeNo + k, 0, chars);
  }
  logChange(bp, beforeNo, beforeNo + k - 1, k);
  verifyText(ed, bp, "spliceIn");
  return k;
}

int32_t spliceOut(Editor& ed, Buffer& bp, Line* first, int32_t firstNo, int32_t count, LineRun& run, unsigned flags) {
  if (count > bp.lineCount - firstNo) count = bp.lineCount - firstNo;
  if (count <= 0 || first == bp.head) return 0;
  Line* last = first;
  for (int32_t i = 1; i < count; ++i) last = last->next;
  Line* after = last->next;
  if (flags & SPLICE_UNDO) {
    std::string text;
    for (Line* lp = first;; lp = lp->next) {
      text.append(lp->text(), lp->length);
      text.push_back('\n');
      if (lp == last) break;
    }
    undoDeletedAt(ed, bp, firstNo, 0, std::move(text));
  }
  // Anchors on the lines that leave stay with the text at the cut.
  for (Line* lp = first;; lp = lp->next) {
    moveAnchors(MA_SET, bp, lp, after, 0, 0);
    if (bp.windowCount > 0) keepSavedLine(bp, lp, after);
    if (lp == last) break;
  }
  first->prev->next = after;
  after->prev = first->prev;
  run.adopt(first, last, count);
  bp.lineCount -= count;
  const int32_t end = firstNo + count;
  forEachTopLine(ed, bp, [&](int32_t& top) {
    if (top >= end)
      top -= count;
    else if (top > firstNo)
      top = firstNo;
  });
  auto fix = [&](Line*& line, int32_t& no, uint16_t& off) {
    if (no >= end) {
      no -= count;
    } else if (no >= firstNo) {
      line = after;
      no = firstNo;
      off = 0;
    }
  };
  forEachDot(ed, bp, fix);
  forEachMark(ed, bp, fix);
  forBufferWindows(ed, &bp, [&](Window& w) { w.updateFlags |= UPD_ALL; });
  logChange(bp, firstNo, firstNo - 1, -count);
  verifyText(ed, bp, "spliceOut");
  return count;
}

bool setBufferText(Editor& ed, Buffer& bp, std::string_view text) {
  bp.freeLines();
  LineRun run;
  bool ok = run.appendText(text);
  forBufferWindows(ed, &bp, [&](Window& w) {
    w.setDot(bp.head, 0, 0);
    w.setMark(nullptr, 0, 0);
    w.topLineNo = 0;
  });
  spliceIn(ed, bp, bp.head, 0, run, 0);
  // spliceIn carried the dots down with the head line, so they must be set to the first line
  // again.
  forBufferWindows(ed, &bp, [&](Window& w) { w.setDot(bp.firstLine(), 0, 0); });
  bp.savedDotLine = bp.firstLine();
  bp.savedDotLineNo = 0;
  bp.savedDotOffset = 0;
  return ok;
}

}  // namespace jo
