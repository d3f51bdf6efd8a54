// Emptying a buffer's ring: every line but the head goes, with its anchors.
#include "core/buffer.hh"

namespace jo {

void Buffer::freeLines() {
  Line* lp = head->next;
  while (lp != head) {
    Line* nx = lp->next;
    lineFree(lp);
    lp = nx;
  }
  head->next = head->prev = head;
  head->flags = 0;
  // Anchors die with the lines they point at.
  while (anchors) {
    Anchor* a = anchors;
    anchors = a->next;
    delete a;
  }
  changes.append({0, -1, -lineCount});
  lineCount = 0;
  state &= static_cast<uint8_t>(~BUF_END_IMPLIED);
  savedDotLine = head;
  savedMarkLine = nullptr;
  savedDotLineNo = savedMarkLineNo = savedTopLineNo = 0;
  savedDotOffset = savedMarkOffset = 0;
}

}  // namespace jo
