// kill-paragraph: the paragraphs from the dot, through the kill ring.
#include "core/commands.hh"
#include "core/dot_motion.hh"
#include "core/editor.hh"
#include "text/line_edit.hh"

namespace jo {

int cmd::killParagraph(Editor& ed, int, int n) {
  if (n == 0) return 1;
  if (int r = mustBeEditable(ed); r <= 0) return r;
  Window& w = *ed.curWindow();
  Line* head = w.buffer->head;
  bool startedBlank = isBlankLine(w.dotLine);
  w.setMark(w.dotLine, w.dotLineNo, w.dotOffset);
  int r = n > 0 ? forwardParagraph(ed, 1, n) : backwardParagraph(ed, 1, -n);
  if (!startedBlank) {
    // From inside a paragraph the boundary line itself stays.
    if (n > 0) {
      moveBack(w, 1);
    } else {
      while (w.dotLine != head && charAtDot(w) <= 0x20) moveForward(w, 1);
      w.dotOffset = 0;
    }
  }
  killRegion(ed, 1, 1);
  return r;
}

}  // namespace jo
