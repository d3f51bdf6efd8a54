// Window switching and pop-ups.
#include "display/windows.hh"

#include "core/editor.hh"
#include "text/buffer_list.hh"

namespace jo {

int switchWindowBuffer(Editor& ed, Window& wp, Buffer& bp) {
  if (wp.buffer == &bp) return 1;
  if (Buffer* old = wp.buffer) {
    old->historyStamp = ++ed.historyCounter;
    if (--old->windowCount == 0) {
      old->savedTopLineNo = wp.topLineNo;
      old->savedDotLine = wp.dotLine;
      old->savedDotLineNo = wp.dotLineNo;
      old->savedDotOffset = wp.dotOffset;
      old->savedMarkLine = wp.markLine;
      old->savedMarkLineNo = wp.markLineNo;
      old->savedMarkOffset = wp.markOffset;
    }
  }
  attachWindow(ed, wp, bp);
  wp.scroll = wp.lineScroll = 0;
  if (&wp == ed.curWindow()) ed.curFrame->curBuffer = &bp;
  return 1;
}

int popup_buffer(Editor& ed, Buffer& bp, unsigned) { return switchWindowBuffer(ed, *ed.curWindow(), bp); }

}  // namespace jo
