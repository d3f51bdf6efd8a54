/*
 * Finds or assigns one of slots 1 to 15; slot 0 is never handed out, so it can mean no scheme.
 */
#include "text/line_scheme.hh"

#include "core/buffer.hh"

namespace jo {

int lineSchemeSlot(Buffer& bp, uint16_t v) {
  for (int i = 1; i < 16 && i <= bp.lastLineScheme; ++i)
    if (bp.lineSchemes[i] == v) return i;
  int slot = bp.lastLineScheme >= 15 ? 1 : bp.lastLineScheme + 1;
  bp.lineSchemes[slot] = v;
  bp.lastLineScheme = static_cast<uint8_t>(slot);
  return slot;
}

}  // namespace jo
