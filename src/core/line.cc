// Line block allocation.
#include "core/line.hh"

#include <cstdlib>

namespace jo {

Line* lineAlloc(int n, bool withRoom) {
  if (n < 0 || n > kMaxLineLength) return nullptr;
  size_t size = withRoom ? Line::blockSizeWithRoom(n) : Line::blockSizeToFit(n);
  auto* lp = static_cast<Line*>(std::malloc(size));
  if (!lp) return nullptr;
  lp->next = lp->prev = nullptr;
  lp->length = static_cast<uint16_t>(n);
  lp->flags = LINE_CHANGED;
  lp->spare = static_cast<uint8_t>(size - n - Line::kHeader - 1);
  lp->text()[n] = '\0';
  return lp;
}

void lineFree(Line* lp) { std::free(lp); }

Line* lineAllocHead() {
  Line* lp = lineAlloc(0, false);
  if (lp) lp->next = lp->prev = lp;
  return lp;
}

}  // namespace jo
