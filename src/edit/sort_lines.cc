// sort-lines: the whole lines of the region in order.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "core/char_tables.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "core/loop.hh"
#include "core/out_of_memory.hh"
#include "display/message_line.hh"
#include "search/search_state.hh"
#include "text/line_edit.hh"
#include "text/permute_lines.hh"

namespace jo {
namespace {

struct SortItem {
  Line* line;
  int32_t oldPos;
};

// Negative, zero or positive as a sorts before, with or after b, from offset k.
int compareFrom(const CharTables& tb, bool exact, const Line* a, const Line* b, int k) {
  int la = a->length - k, lb = b->length - k;
  const unsigned char* pa = reinterpret_cast<const unsigned char*>(a->text()) + k;
  const unsigned char* pb = reinterpret_cast<const unsigned char*>(b->text()) + k;
  int common = std::min(la, lb);
  if (!exact) {
    for (int i = 0; i < common; ++i) {
      int d = tb.toLower(pa[i]) - tb.toLower(pb[i]);
      if (d) return d;
    }
    if (la != lb) return la - lb;
  }
  // Folded texts that agree fall back to their bytes, so "A" comes before "a".
  int d = std::memcmp(pa, pb, static_cast<size_t>(common));
  return d ? d : la - lb;
}

}  // namespace

int cmd::sortLines(Editor& ed, int f, int n) {
  if (int r = mustBeEditable(ed); r <= 0) return r;
  Window* cw = ed.curWindow();
  Buffer* bp = cw->buffer;
  if (!cw->markLine) return needMark(ed);
  if (cw->markLineNo == cw->dotLineNo) return 1;
  int32_t top = std::min(cw->markLineNo, cw->dotLineNo);
  int s = std::abs(cw->markLineNo - cw->dotLineNo);
  if (cw->markLineNo < cw->dotLineNo) cw->setDot(cw->markLine, cw->markLineNo, cw->markOffset);
  bool descending = f && n < 0;
  int k = !f ? 0 : (n >= 0 ? n : -n - 1);

  std::vector<SortItem> items;
  std::vector<int32_t> order;
  try {
    items.reserve(static_cast<size_t>(s));
    order.reserve(static_cast<size_t>(s));
  } catch (const std::bad_alloc&) {
    reportOutOfMemory(ed);
    return 0;
  }
  Line* first = cw->dotLine;
  Line* lp = first;
  for (int i = 0; i < s; ++i, lp = lp->next) items.push_back({lp, i});
  Line* after = lp;

  const CharTables& tb = ed.search.tables;
  bool exact = bp->hasMode(Mode::Exact);
  // Lines too short to have a key go first, ordered by their whole text.
  auto shortEnd = std::partition(items.begin(), items.end(), [&](const SortItem& it) { return it.line->length < k; });
  auto sortRange = [&](auto from, auto to, int keyAt) {
    std::sort(from, to, [&](const SortItem& a, const SortItem& b) {
      int d = compareFrom(tb, exact, a.line, b.line, keyAt);
      return descending ? d > 0 : d < 0;
    });
  };
  sortRange(items.begin(), shortEnd, 0);
  sortRange(shortEnd, items.end(), k);

  for (const SortItem& it : items) order.push_back(it.oldPos);
  if (permuteLines(ed, *cw, first, top, order) <= 0) return 0;
  cw->setMark(items.front().line, top, 0);
  cw->setDot(after, top + s, 0);
  cw->updateFlags |= 0x14;
  return 1;
}

}  // namespace jo
