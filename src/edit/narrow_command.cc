// narrow-buffer: hide the region or everything outside it, or widen again.
#include <algorithm>
#include <string>

#include "core/argument_source.hh"
#include "core/buffer.hh"
#include "core/command_table.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "core/loop.hh"
#include "core/message_writer.hh"
#include "core/narrow.hh"
#include "display/colors.hh"
#include "text/buffer_list.hh"
#include "text/narrow.hh"

namespace jo {
namespace {

int widenAll(Editor& ed, Buffer& bp) {
  if (!bp.narrows) return mlWrite(ed, ML_ERROR | ML_NOTMACRO, "[Current buffer not narrowed]");
  // A markup command run on widening may delete the buffer.
  while (bufferExists(ed, &bp) && bp.narrows) removeNarrow(ed, bp, bp.narrows, true);
  return 1;
}

int widenHere(Editor& ed, Buffer& bp, const Window& w) {
  Narrow* np = findNarrowAt(bp, w.dotLine);
  if (!np) return mlWrite(ed, ML_ERROR | ML_NOTMACRO, "[No narrow on current line]");
  removeNarrow(ed, bp, np, true);
  return 1;
}

// The scheme value the answer names; a bad index gives the buffer's own.
// False when the prompt was cancelled.
bool askLineScheme(Editor& ed, const Buffer& bp, int32_t& scheme) {
  int v;
  if (!fetchNumberArgument(ed, "Line Scheme", v)) return false;
  scheme = scheme_check(ed, v, bp.scheme);
  return true;
}

// What a narrow-buffer argument asks for besides the action.
struct NarrowAsk {
  bool scheme, markerText, markupCommand;
};

// The marker texts (above, then below for a narrow to region) and the
// markup command; false when a prompt was cancelled or the name is unknown.
bool askMarkup(Editor& ed, const NarrowAsk& ask, bool toRegion, std::string texts[2], int32_t& markup) {
  for (int i = 0; ask.markerText && i < (toRegion ? 2 : 1); ++i)
    if (fetchArgument(ed, "Markup Line", 0, texts[i], 1024) <= 0) return false;
  markup = ask.markerText ? -1 : 0;
  if (!ask.markupCommand) return true;
  std::string name;
  if (fetchArgument(ed, "Markup Command", MLI_COMMAND, name, 128) <= 0) return false;
  markup = ed.commands.find(name);
  if (markup >= 0) return true;
  mlWrite(ed, ML_ERROR, "[No such command \"%s\"]", name.c_str());
  return false;
}

int narrowRegion(Editor& ed, Buffer& bp, Window& w, bool toRegion, const NarrowAsk& ask) {
  if (!w.markLine) return needMark(ed);
  if (w.markLineNo == w.dotLineNo) return mlWrite(ed, ML_ERROR, "[Illegal narrow]");
  int32_t scheme = -1;
  if (ask.scheme && !askLineScheme(ed, bp, scheme)) return -1;
  std::string texts[2];
  int32_t markup = 0;
  if (!askMarkup(ed, ask, toRegion, texts, markup)) return -1;
  // The marker texts asked for, above first; a markup command makes its own.
  auto marker = [&](int i) { return NarrowMarker{ask.markerText ? &texts[i] : nullptr, markup, false}; };
  // The markup command may edit, so the region's ends are taken afterwards.
  int32_t upperNo = std::min(w.markLineNo, w.dotLineNo);
  int32_t lowerNo = std::max(w.markLineNo, w.dotLineNo);
  Line* upper = lineAtNumber(bp, upperNo);
  if (!toRegion) return createNarrow(ed, bp, upper, upperNo, lowerNo, NARROW_OUT, -1, scheme, marker(0)) ? 1 : 0;
  // A region that is the whole buffer hides nothing, which is no failure.
  int result = 1;
  int32_t sequence = -1;
  if (lowerNo < bp.lineCount) {
    Narrow* below = createNarrow(ed, bp, lineAtNumber(bp, lowerNo), lowerNo, bp.lineCount, NARROW_BELOW, -1, scheme,
                                 marker(ask.markerText ? 1 : 0));
    result = below ? 1 : 0;
    if (below) sequence = static_cast<int32_t>(below->sequence());
    // A markup command may have deleted the buffer.
    if (!bufferExists(ed, &bp)) return 0;
  }
  if (upperNo > 0)
    result = createNarrow(ed, bp, bp.firstLine(), 0, upperNo, NARROW_ABOVE, sequence, scheme, marker(0)) ? 1 : 0;
  return result;
}

}  // namespace

int cmd::narrowBuffer(Editor& ed, int f, int n) {
  Window* cw = ed.curWindow();
  Buffer& bp = *cw->buffer;
  int arg = f ? n : 1;
  NarrowAsk ask{(arg & 0x10) != 0, (arg & 0x20) != 0, (arg & 0x40) != 0};
  switch (arg & 0x0f) {
    case 1:
      return widenAll(ed, bp);
    case 2:
      return widenHere(ed, bp, *cw);
    case 3:
      return narrowRegion(ed, bp, *cw, true, ask);
    case 4:
      return narrowRegion(ed, bp, *cw, false, ask);
    default:
      return mlWrite(ed, ML_ERROR, "[Illegal narrow argument]");
  }
}

}  // namespace jo
