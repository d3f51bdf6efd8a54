// Filling and showing the list buffers.
#include "input/list_buffer.hh"

#include "core/editor.hh"
#include "display/windows.hh"
#include "text/buffer_list.hh"
#include "text/line_edit.hh"
#include "text/splice.hh"

namespace jo {

// Fills a list buffer, marks it view-only and shows it from its first line in a pop-up window;
// listing lines longer than the dotted column still get one separating blank.
void padToColumn36(std::string& line) {
  while (line.size() < 35) line += '.';
  line += ' ';
}

void setListText(Editor& ed, Buffer& bp, std::string_view text) {
  setBufferText(ed, bp, text);
  bp.modes.clear(Mode::Edit);
  bp.modes.set(Mode::View);
}

Buffer* showListBuffer(Editor& ed, std::string_view name, std::string_view text) {
  Buffer* bp = findBuffer(ed, name, BFND_CREATE);
  if (!bp) return nullptr;
  setListText(ed, *bp, text);
  Window* wp = popupWindowFor(ed, *bp, 0);
  // Without a window the result is null, though the buffer is already filled.
  if (!wp) return nullptr;
  wp->setDot(bp->firstLine(), 0, 0);
  wp->markLine = nullptr;
  wp->topLineNo = 0;
  wp->updateFlags |= UPD_ALL;
  return bp;
}

}  // namespace jo
