// Selector tables: the lines above are scanned nearest first.
#include "hilight/hilight_selector.hh"

#include <string_view>
#include <vector>

#include "core/buffer.hh"
#include "core/editor.hh"
#include "hilight/hilight_scan.hh"
#include "hilight/hilight_state.hh"
#include "search/search_state.hh"

namespace jo {

namespace {
// Walks upwards from the line above, scanning with the selector table, and returns the table
// number held by the first switch token found.
constexpr uint16_t CODE_SWITCH = 0x4000;
}  // namespace

int selectedTable(const Editor& ed, const Buffer& bp, uint8_t selector, const Line* line) {
  const HilightTable* sel = ed.hilight.indentTables[selector].get();
  if (!sel || !line) return -1;
  const HlContext cx{ed.hilight.indentTables, selector, ed.search.tables, bp.charMask};
  std::vector<HlRun> runs;
  int looked = 0;
  // A line count of 0 scans nothing and gives -1.
  for (const Line* up = line->prev; up != bp.head && looked < sel->lines; up = up->prev, ++looked) {
    runs.clear();
    // Each line starts from a fresh state, so brackets left open further up have no effect.
    scanTokens(cx, std::string_view(up->text(), static_cast<size_t>(up->length)), HlState{}, runs);
    for (const HlRun& r : runs)
      if (r.token && (r.token->scheme & 0xF000) == CODE_SWITCH) return r.token->hilno;
  }
  return -1;
}

}  // namespace jo
