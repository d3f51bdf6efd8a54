// Frame construction.
#include "display/frames.hh"

#include <new>

#include "core/editor.hh"
#include "platform/platform.hh"
#include "text/buffer_list.hh"

namespace jo {

bool createFirstFrame(Editor& ed, Buffer& bp) {
  ScreenSize sz = ed.platform.size();
  auto* fp = new (std::nothrow) Frame;
  auto* wp = new (std::nothrow) Window;
  if (!fp || !wp) {
    delete fp;
    delete wp;
    return false;
  }
  fp->id = ++ed.frameIdCounter;
  fp->width = static_cast<uint16_t>(sz.cols);
  fp->lastRow = static_cast<uint16_t>(sz.rows - 1);
  wp->id = ++ed.windowIdCounter;
  wp->topRow = 0;
  wp->width = fp->width;
  wp->depth = static_cast<uint16_t>(sz.rows - 2);  // the mode line and the message line
  fp->windows = fp->curWindow = wp;
  fp->next = ed.frames;
  ed.frames = ed.curFrame = fp;
  attachWindow(ed, *wp, bp);
  fp->curBuffer = &bp;
  return true;
}

}  // namespace jo
