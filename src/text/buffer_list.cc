// Buffer list operations.
#include "text/buffer_list.hh"

#include <new>

#include "core/editor.hh"

namespace jo {

Buffer* newBuffer(Editor& ed, std::string_view name) {
  auto* bp = new (std::nothrow) Buffer(name, ed.bufferDefaults());
  if (!bp) return nullptr;
  Buffer** pp = &ed.buffers;
  // Byte order with bytes compared as unsigned values.
  while (*pp && std::string_view((*pp)->name) < name) pp = &(*pp)->next;
  bp->next = *pp;
  *pp = bp;
  return bp;
}

Buffer* findBuffer(Editor& ed, std::string_view name, unsigned flags) {
  for (Buffer* bp = ed.buffers; bp; bp = bp->next)
    if (bp->name == name) return bp;
  if (!(flags & BFND_CREATE)) return nullptr;
  Buffer* bp = newBuffer(ed, name);
  if (!bp) return nullptr;
  if (flags & BFND_BINARY) bp->modes.set(Mode::Binary);
  if (flags & BFND_RBIN) bp->modes.set(Mode::Rbin);
  if (flags & BFND_CRYPT) bp->modes.set(Mode::Crypt);
  if (flags & BFND_NO_HOOK) bp->state |= BUF_NO_HOOK;
  return bp;
}

void attachWindow(Editor& ed, Window& wp, Buffer& bp) {
  wp.buffer = &bp;
  if (bp.windowCount++ == 0) {
    wp.topLineNo = bp.savedTopLineNo;
    wp.setDot(bp.savedDotLine, bp.savedDotLineNo, bp.savedDotOffset);
    wp.setMark(bp.savedMarkLine, bp.savedMarkLineNo, bp.savedMarkOffset);
  } else {
    Window* other = nullptr;
    forEachWindow(ed, [&](Window& w) {
      if (!other && &w != &wp && w.buffer == &bp) other = &w;
    });
    if (other) {
      wp.topLineNo = other->topLineNo;
      wp.setDot(other->dotLine, other->dotLineNo, other->dotOffset);
      wp.setMark(other->markLine, other->markLineNo, other->markOffset);
    }
  }
  wp.updateFlags |= UPD_NEW_BUFFER;
}

}  // namespace jo
