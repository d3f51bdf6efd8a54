// Line block allocation: lines of their own, and lines carved from large
// shared blocks for the bulk of a file.
#include "core/line.hh"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define JO_ARENA_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define JO_ARENA_POISON 1
#endif
#endif
#ifndef JO_ARENA_POISON
#define JO_ARENA_POISON 0
#endif
#if JO_ARENA_POISON
#include <sanitizer/asan_interface.h>
#endif

namespace jo {
namespace {

// Carved bytes are hidden from the address checker until handed out and
// again once freed, so a stale pointer into a block is caught as on the heap.
void poison([[maybe_unused]] void* p, [[maybe_unused]] size_t n) {
#if JO_ARENA_POISON
  ASAN_POISON_MEMORY_REGION(p, n);
#endif
}
void unpoison([[maybe_unused]] void* p, [[maybe_unused]] size_t n) {
#if JO_ARENA_POISON
  ASAN_UNPOISON_MEMORY_REGION(p, n);
#endif
}

struct ArenaBlock {
  char* base;
  uint32_t live;  // lines carved from it and not yet freed
};

// Blocks sorted by address, so a freed line finds its block by search; the
// last block made is the one being filled.
struct Arena {
  std::vector<ArenaBlock> blocks;
  char* fill = nullptr;  // next free byte of the fill block
  char* fillEnd = nullptr;
  char* fillBase = nullptr;
  // Past the first block the file is big: the pages ahead of the fill point
  // are faulted in a stretch at a time rather than one by one, and only as
  // far as lines come (a small file's one block stays lazy).
  char* readyEnd = nullptr;
  bool populate = false;
  uint32_t fillLive = 0;  // the fill block's count, kept here while it fills
};

constexpr size_t kPopulateStep = size_t{1} << 20;

// Never destroyed: lines may outlive any static object's destructor.
Arena& arena() {
  static Arena* a = new Arena;
  return *a;
}

Line* initLine(void* block, size_t size, int n) {
  auto* lp = static_cast<Line*>(block);
  lp->next = lp->prev = nullptr;
  lp->length = static_cast<uint16_t>(n);
  lp->flags = LINE_CHANGED;
  lp->spare = static_cast<uint8_t>(size - static_cast<size_t>(n) - Line::kHeader - 1);
  lp->text()[n] = '\0';
  return lp;
}

// The arena block holding p, or end().
std::vector<ArenaBlock>::iterator blockOf(Arena& a, const void* p) {
  auto* c = static_cast<const char*>(p);
  auto it = std::upper_bound(a.blocks.begin(), a.blocks.end(), c,
                             [](const char* x, const ArenaBlock& b) { return x < b.base; });
  if (it == a.blocks.begin()) return a.blocks.end();
  --it;
  return c < it->base + kLineArenaBlock ? it : a.blocks.end();
}

// Mapped rather than taken from the heap, so that a freed block goes back to
// the system at once. (Huge pages were tried: loads were faster on average
// but stalled for a fifth of a second whenever the kernel had to compact.)
char* mapBlock() {
  void* p = ::mmap(nullptr, kLineArenaBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : static_cast<char*>(p);
}

void populateAhead([[maybe_unused]] Arena& a) {
  char* to = std::min(a.readyEnd + kPopulateStep, a.fillEnd);
#ifdef MADV_POPULATE_WRITE
  ::madvise(a.readyEnd, static_cast<size_t>(to - a.readyEnd), MADV_POPULATE_WRITE);
#endif
  a.readyEnd = to;
}

bool newFillBlock(Arena& a) {
  char* base = mapBlock();
  if (!base) return false;
  if (a.fillBase) blockOf(a, a.fillBase)->live = a.fillLive;
  a.fillLive = 0;
  poison(base, kLineArenaBlock);
  ArenaBlock b{base, 0};
  auto it = std::upper_bound(a.blocks.begin(), a.blocks.end(), base,
                             [](const char* x, const ArenaBlock& k) { return x < k.base; });
  a.blocks.insert(it, b);
  a.fill = a.fillBase = base;
  a.fillEnd = base + kLineArenaBlock;
  a.populate = a.blocks.size() > 1;
  a.readyEnd = a.populate ? base : a.fillEnd;
  return true;
}

}  // namespace

Line* lineAlloc(int n, bool withRoom) {
  if (n < 0 || n > kMaxLineLength) return nullptr;
  size_t size = withRoom ? Line::blockSizeWithRoom(n) : Line::blockSizeToFit(n);
  void* block = std::malloc(size);
  return block ? initLine(block, size, n) : nullptr;
}

Line* lineAllocPacked(int n) {
  if (n < 0 || n > kMaxLineLength) return nullptr;
  size_t size = Line::blockSizeToFit(n);
  Arena& a = arena();
  if (static_cast<size_t>(a.readyEnd - a.fill) < size) {
    if (static_cast<size_t>(a.fillEnd - a.fill) < size && !newFillBlock(a)) return lineAlloc(n, false);
    if (a.populate && static_cast<size_t>(a.readyEnd - a.fill) < size) populateAhead(a);
  }
  char* at = a.fill;
  a.fill += size;
  unpoison(at, size);
  ++a.fillLive;
  return initLine(at, size, n);
}

void lineFree(Line* lp) {
  if (!lp) return;
  Arena& a = arena();
  auto it = a.blocks.empty() ? a.blocks.end() : blockOf(a, lp);
  if (it == a.blocks.end()) {
    std::free(lp);
    return;
  }
  // Length and spare change together, so their sum is the size carved.
  poison(lp, Line::kHeader + lp->length + lp->spare + 1u);
  bool filling = it->base == a.fillBase;
  if (--(filling ? a.fillLive : it->live) > 0) return;
  // The last line of a block is gone: the block goes back.
  if (filling) a.fill = a.fillEnd = a.fillBase = a.readyEnd = nullptr;
  unpoison(it->base, kLineArenaBlock);
  ::munmap(it->base, kLineArenaBlock);
  a.blocks.erase(it);
}

LineArenaUse lineArenaUse() {
  Arena& a = arena();
  LineArenaUse u;
  u.blocks = static_cast<int>(a.blocks.size());
  for (const auto& b : a.blocks) u.lines += b.base == a.fillBase ? a.fillLive : b.live;
  return u;
}

bool lineInArena(const Line* lp) {
  Arena& a = arena();
  return !a.blocks.empty() && blockOf(a, lp) != a.blocks.end();
}

Line* lineAllocHead() {
  Line* lp = lineAlloc(0, false);
  if (lp) lp->next = lp->prev = lp;
  return lp;
}

}  // namespace jo
