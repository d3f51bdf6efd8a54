// set-position and goto-position: window, buffer and positions kept under a
// character, the dot and mark as anchors that follow edits.
#include "display/positions.hh"

#include <algorithm>
#include <new>
#include <string>

#include "core/argument_source.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "core/message_writer.hh"
#include "core/questions.hh"
#include "display/display_state.hh"
#include "display/screen_update.hh"
#include "display/windows.hh"

namespace jo {
namespace {

// Saves the state of a window under a one-character name and restores it later, in whole or in
// part. setPosition fills a record with the window, buffer, line numbers and scroll, and plants
// anchors for the dot and mark in the buffer. gotoPosition finds the record by name and works from
// the outside in: window, buffer, then dot, mark and scroll. Record and anchors are tied by the
// record's number, which gives the anchor ids 0x3000000 + number for the dot and 0x4000000 +
// number for the mark.
Anchor* findAnchor(Buffer& bp, uint32_t id) {
  for (Anchor* a = bp.anchors; a; a = a->next)
    if (a->id == id) return a;
  return nullptr;
}

// Moves the anchor if the id already exists, so an id occurs once per buffer; otherwise a new one
// goes to the front of the list. On failed allocation the buffer is unchanged.
bool setAnchorAt(Buffer& bp, uint32_t id, Line* lp, int off) {
  Anchor* a = findAnchor(bp, id);
  if (!a) {
    a = new (std::nothrow) Anchor{bp.anchors, lp, id, static_cast<uint32_t>(off)};
    if (!a) return false;
    bp.anchors = a;
  }
  a->line = lp;
  a->offset = static_cast<uint32_t>(off);
  lp->flags |= anchorLineFlag(id);
  return true;
}

void removeAnchor(Buffer& bp, uint32_t id) {
  for (Anchor** pp = &bp.anchors; *pp; pp = &(*pp)->next) {
    if ((*pp)->id == id) {
      Anchor* a = *pp;
      *pp = a->next;
      delete a;
      return;
    }
  }
}

// Compares pointers without following bp, since a recorded buffer may have been freed in the
// meantime.
bool bufferExists(const Editor& ed, const Buffer* bp) {
  for (Buffer* b = ed.buffers; b; b = b->next)
    if (b == bp) return true;
  return false;
}

// The line number of lp in bp, or -1 when it is not there.
int32_t lineNumberOf(const Buffer& bp, const Line* lp) {
  // The lines form a ring closed by head, which stands for the end of the buffer and so has the
  // number lineCount.
  int32_t no = 0;
  for (const Line* l = bp.head->next; l != bp.head; l = l->next, ++no)
    if (l == lp) return no;
  return lp == bp.head ? bp.lineCount : -1;
}

// The position's name: from the macro line when a macro supplies it, else
// the next plain key typed.
int readName(Editor& ed, const char* prompt) {
  if (argumentsFromMacroLine(ed)) {
    int c = 0;
    int r = fetchCharArgument(ed, prompt, c);
    // A negative result becomes -1 and zero becomes -2, which the callers turn into the command
    // results -1 and 0.
    return r <= 0 ? (r < 0 ? -1 : -2) : c;
  }
  for (;;) {
    int c = ml_get_answer(ed, prompt, 0, "", "");
    if (c != 0) return c;
  }
}

// Checks that the buffer still exists before touching its anchors.
void dropRecord(Editor& ed, const PositionRecord& r) {
  if (r.buffer && bufferExists(ed, r.buffer)) {
    removeAnchor(*r.buffer, 0x3000000 + r.number);
    removeAnchor(*r.buffer, 0x4000000 + r.number);
  }
}

}  // namespace

namespace cmd {

int setPosition(Editor& ed, int f, int n) {
  int c = readName(ed, "Set position: ");
  if (c < 0) return c == -1 ? -1 : 0;
  Window* cw = ed.curWindow();
  uint16_t flags = static_cast<uint16_t>(f ? n : 0x3F);
  // Without a mark the three mark bits 0x100, 0x200 and 0x400 are cleared, so going back does not
  // look for one.
  if (!cw->markLine) flags &= static_cast<uint16_t>(~0x700);
  auto& recs = ed.display.positions.records;
  auto it = std::find_if(recs.begin(), recs.end(), [&](const PositionRecord& r) { return r.name == c; });
  PositionRecord r;
  if (it != recs.end()) {
    // Setting a name again keeps the record's number, so its anchors are moved rather than added a
    // second time.
    r = *it;
    recs.erase(it);
  } else {
    r.number = ++ed.display.positions.counter;
  }
  // Anchors left in another buffer would not be reached by setAnchorAt, which only searches the
  // current one.
  if (r.buffer && r.buffer != cw->buffer) dropRecord(ed, r);
  r.name = static_cast<char>(c);
  r.flags = flags;
  r.windowId = cw->id;
  r.top = cw->topRow;
  r.left = cw->leftCol;
  // The edges are inclusive: a window at row 0 that is 24 high ends at 23.
  r.bottom = cw->topRow + cw->view.totalHeight - 1;
  r.right = cw->leftCol + cw->view.totalWidth - 1;
  r.buffer = cw->buffer;
  r.dotLineNo = cw->dotLineNo;
  r.dotOffset = cw->dotOffset;
  r.markLineNo = cw->markLine ? cw->markLineNo : -1;
  r.markOffset = cw->markOffset;
  r.topLineNo = cw->topLineNo;
  r.lineScroll = cw->lineScroll;
  r.scroll = cw->scroll;
  bool ok = true;
  if (flags & 0x020) ok = ok && setAnchorAt(*cw->buffer, 0x3000000 + r.number, cw->dotLine, cw->dotOffset);
  if ((flags & 0x100) && cw->markLine)
    ok = ok && setAnchorAt(*cw->buffer, 0x4000000 + r.number, cw->markLine, cw->markOffset);
  // The record is kept under its name, but with no flags there is nothing for gotoPosition to
  // restore.
  if (!ok) r.flags = 0;
  // Goes to the front, so the newest position is the first one listed.
  recs.insert(recs.begin(), r);
  return ok ? 1 : 0;
}

int gotoPosition(Editor& ed, int f, int n) {
  auto& recs = ed.display.positions.records;
  // An argument of -1 forgets all positions and removes their anchors.
  if (f && n == -1) {
    for (const PositionRecord& r : recs) dropRecord(ed, r);
    recs.clear();
    return 1;
  }
  if (recs.empty()) return mlWrite(ed, ML_ERROR, "[No positions set]");
  int c = readName(ed, "Goto position: ");
  if (c < 0) return c == -1 ? -1 : 0;
  auto it = std::find_if(recs.begin(), recs.end(), [&](const PositionRecord& r) { return r.name == c; });
  if (it == recs.end()) {
    std::string names;
    for (const PositionRecord& r : recs) names += r.name;
    return mlWrite(ed, ML_ERROR, "[Valid positions:%s]", names.c_str());
  }
  PositionRecord& r = *it;
  // An argument can only narrow what was saved, never add to it.
  const uint16_t flags = static_cast<uint16_t>(f ? (n & r.flags) : r.flags);
  bool partial = false;
  Frame& fr = *ed.curFrame;
  if (flags & 0x001) {
    Window* target = nullptr;
    for (Window* w = fr.windows; w; w = w->next)
      if (w->id == r.windowId) target = w;
    if (!target) {
      // When the saved window is gone, the one that overlaps its old rectangle most is taken.
      // Starting at -1 lets a window with no overlap win if none does better, and a tie keeps the
      // earlier one.
      int best = -1;
      for (Window* w = fr.windows; w; w = w->next) {
        // Rows 0 to 11 against a window on rows 6 to 20 overlap in 11 - 6 + 1 = 6 rows.
        int h = std::min<int>(r.bottom, w->topRow + w->view.totalHeight - 1) - std::max<int>(r.top, w->topRow) + 1;
        int wd = std::min<int>(r.right, w->leftCol + w->view.totalWidth - 1) - std::max<int>(r.left, w->leftCol) + 1;
        int area = h > 0 && wd > 0 ? h * wd : 0;
        if (area > best) best = area, target = w;
      }
    }
    if (target) make_current(ed, *target);
  }
  Window* cw = ed.curWindow();
  if (flags & 0x010) {
    if (r.buffer && bufferExists(ed, r.buffer)) switchWindowBuffer(ed, *cw, *r.buffer);
    else partial = true;
  }
  Buffer& bp = *cw->buffer;
  // Line numbers and anchors mean something only in the buffer they were saved from.
  if (&bp == r.buffer) {
    // Tries the anchor first, as it follows edits, and then the saved line number if one of the
    // number bits is set. A lost anchor counts as a partial restore even when the number serves
    // instead.
    auto restore = [&](uint16_t anchorBit, uint32_t id, uint16_t numberBit, int32_t no, bool isDot) {
      Line* lp = nullptr;
      int32_t lineNo = -1;
      if (flags & anchorBit) {
        if (Anchor* a = findAnchor(bp, id)) {
          lineNo = lineNumberOf(bp, a->line);
          if (lineNo >= 0) lp = a->line;
        }
        if (!lp) partial = true;
      }
      if (!lp && (flags & numberBit) && no >= 0) {
        // The buffer may have become shorter, so the number is limited to its end.
        lineNo = std::min(no, bp.lineCount);
        lp = lineNear(bp, cw->dotLine, cw->dotLineNo, lineNo);
      }
      if (!lp) return;
      int off = isDot ? r.dotOffset : r.markOffset;
      if (Anchor* a = findAnchor(bp, id); a && (flags & anchorBit)) off = static_cast<int>(a->offset);
      // The line may have become shorter too.
      off = std::min<int>(off, lp->length);
      if (isDot) cw->setDot(lp, lineNo, off);
      else cw->setMark(lp, lineNo, off);
    };
    restore(0x020, 0x3000000 + r.number, 0x040 | 0x080, r.dotLineNo, true);
    if (r.markLineNo >= 0) restore(0x100, 0x4000000 + r.number, 0x200 | 0x400, r.markLineNo, false);
    // The inner max keeps the upper bound at 0 for an empty buffer, since std::clamp needs its
    // bounds in order.
    if (flags & 0x008) cw->topLineNo = std::clamp(r.topLineNo, 0, std::max(bp.lineCount - 1, 0));
    if (flags & 0x004) cw->lineScroll = r.lineScroll;
    if (flags & 0x002) cw->scroll = r.scroll;
    cw->updateFlags |= UPD_MOVE | UPD_HARD | UPD_MODE;
  } else if (flags & 0x1E0) {
    partial = true;
  }
  if (partial) return mlWrite(ed, ML_ERROR, "[Failed to restore %sposition]", "part of ");
  return 1;
}

}  // namespace cmd
}  // namespace jo
