// A local span replacement for the replace commands.
// TODO(text): use deleteText/insertText
#include "search/span_edit.hh"

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/editor.hh"
#include "display/message_line.hh"

namespace jo {

// Replaces a span by building the new lines first and then swapping them into the buffer's
// circular line list. The text kept before the span, the new text and the text kept after it are
// joined into one string, and each piece between newlines becomes a line. Positions held by
// windows, anchors and the saved dot and mark are then moved to the new lines. That step looks up
// the old line pointers, so the old lines are freed last.
int searchReplaceSpan(Editor& ed, Position start, Position end, std::string_view text) {
  Window* cw = ed.curWindow();
  Buffer* bp = cw->buffer;
  Line* head = bp->head;
  // The old lines of the span, by their index in it.
  std::unordered_map<Line*, int> inSpan;
  std::vector<Line*> old;
  bool endIsHead = end.line == head;
  for (Line* lp = start.line; lp != head; lp = lp->next) {
    inSpan[lp] = static_cast<int>(old.size());
    old.push_back(lp);
    if (lp == end.line) break;
  }
  std::string prefix, suffix;
  if (start.line != head) prefix.assign(start.line->text(), start.offset);
  if (!endIsHead) suffix.assign(end.line->text() + end.offset, end.line->length - end.offset);
  std::string content = prefix;
  content.append(text);
  // With prefix "ab", text "X" and suffix "cd", content becomes "abXcd" and dotAt is 3, just after
  // the new text.
  size_t dotAt = content.size();
  content += suffix;
  std::vector<std::string_view> pieces;
  for (size_t s = 0;;) {
    size_t nl = content.find('\n', s);
    // The pieces are views into content, which must not change until they are copied into lines.
    pieces.emplace_back(std::string_view(content).substr(s, nl == std::string::npos ? std::string::npos : nl - s));
    if (nl == std::string::npos) break;
    s = nl + 1;
  }
  // A line end taken up to the buffer's end leaves no line after it.
  if ((endIsHead || start.line == head) && pieces.back().empty()) pieces.pop_back();
  // Checked before anything is allocated or linked, so a refusal leaves the buffer as it was.
  for (auto p : pieces)
    if (p.size() > static_cast<size_t>(kMaxLineLength)) return mlWrite(ed, ML_ERROR, "[Line too long!]");

  std::vector<Line*> made;
  for (auto p : pieces) {
    Line* nl = lineAlloc(static_cast<int>(p.size()), true);
    if (!nl) {
      for (Line* m : made) lineFree(m);
      return mlWrite(ed, ML_ERROR, "Warning! Malloc failure");
    }
    std::memcpy(nl->text(), p.data(), p.size());
    made.push_back(nl);
  }
  Line* before = start.line == head ? head->prev : start.line->prev;
  Line* after = endIsHead || start.line == head ? head : end.line->next;
  if (!old.empty() && !endIsHead && old.back() != end.line) return mlWrite(ed, ML_ERROR, "[ERROR while deleting]");
  Line* prev = before;
  for (Line* m : made) {
    prev->next = m;
    m->prev = prev;
    prev = m;
  }
  prev->next = after;
  after->prev = prev;
  int32_t delta = static_cast<int32_t>(made.size()) - static_cast<int32_t>(old.size());
  int32_t firstNo = start.lineNo;
  int suffixStart = static_cast<int>(content.size() - suffix.size());

  // Where an old position goes: before the span it keeps its offset, inside
  // it collapses to the start, after it shifts with the suffix.
  auto place = [&](Line*& lp, int32_t& no, auto& off, bool isCurDot) {
    auto it = inSpan.find(lp);
    int idx = it == inSpan.end() ? -1 : it->second;
    size_t abs;
    if (idx < 0) {
      // A position outside the span keeps its line and offset; only its number shifts. The head
      // goes on from here just when the span reached it.
      if (lp == head || no > start.lineNo) no += delta;
      if (lp != head || !endIsHead) return;
      abs = content.size();  // the buffer's end stays the end
    } else if (idx == 0 && static_cast<int>(off) < start.offset) {
      abs = off;
    } else if (!endIsHead && lp == end.line && static_cast<int>(off) >= end.offset) {
      abs = suffixStart + (off - end.offset);
    } else {
      abs = prefix.size();
    }
    if (isCurDot) abs = dotAt;
    // Find the new line holding abs.
    size_t pos = 0;
    for (size_t i = 0; i < made.size(); ++i) {
      size_t len = made[i]->length;
      // Each line counts one more for its newline: with lines "ab" and "cd", abs 2 is the end of
      // the first and abs 3 the start of the second.
      if (abs <= pos + len) {
        lp = made[i];
        no = firstNo + static_cast<int32_t>(i);
        off = static_cast<std::remove_reference_t<decltype(off)>>(abs - pos);
        return;
      }
      pos += len + 1;
    }
    // Reached when abs lies past the last new line, as when a final empty piece was dropped above.
    lp = after;
    no = firstNo + static_cast<int32_t>(made.size());
    off = 0;
  };
  forEachWindow(ed, [&](Window& w) {
    if (w.buffer != bp) return;
    place(w.dotLine, w.dotLineNo, w.dotOffset, &w == cw);
    if (w.markLine) place(w.markLine, w.markLineNo, w.markOffset, false);
    // A top line after the start never moves above it: top 10, start 8 and delta -5 give 8, not 5.
    if (w.topLineNo > start.lineNo) w.topLineNo = std::max(start.lineNo, w.topLineNo + delta);
    w.updateFlags |= UPD_HARD | UPD_MODE;
  });
  for (Anchor* a = bp->anchors; a; a = a->next) {
    // An anchor has no line number of its own, so place gets a throwaway one.
    int32_t no = 0;
    uint32_t off = a->offset;
    if (inSpan.count(a->line) || (a->line == head && endIsHead)) {
      place(a->line, no, off, false);
      a->offset = off;
    }
  }
  if (bp->savedDotLine && inSpan.count(bp->savedDotLine))
    place(bp->savedDotLine, bp->savedDotLineNo, bp->savedDotOffset, false);
  if (bp->savedMarkLine && inSpan.count(bp->savedMarkLine))
    place(bp->savedMarkLine, bp->savedMarkLineNo, bp->savedMarkOffset, false);
  for (Line* lp : old) lineFree(lp);
  bp->lineCount += delta;
  return 1;
}

}  // namespace jo
