// The kill ring and the commands that kill, copy and yank.
#include "text/kill_ring.hh"

#include <iterator>
#include <new>

#include "core/commands.hh"
#include "core/editor.hh"
#include "core/key_source.hh"
#include "core/loop.hh"
#include "core/message_writer.hh"
#include "core/out_of_memory.hh"
#include "text/line_edit.hh"
#include "text/narrow.hh"
#include "text/region.hh"
#include "text/text_state.hh"

namespace jo {
namespace {

// yank changes its own flags byte: the delete form leaves no region; the
// others have the row's flags.
void setOwnFlags(Editor& ed, uint8_t flags) {
  if (CommandEntry* e = ed.commands.byId(commandIndex(CommandId::yank))) e->flags = flags;
}

void markAtDot(Window& w) { w.setMark(w.dotLine, w.dotLineNo, w.dotOffset); }

// Inserts the entry n times; false after a failure. *total counts what went in.
// An entry that inserts nothing would change nothing again.
bool insertTimes(Editor& ed, const KillEntry& entry, int n, InsertRun& run) {
  // A negative result still tells how much went in: -6 means 5 characters. They are added to the
  // run before returning, so the part inserted before a failure is accounted for.
  for (int i = 0; i < n; ++i) {
    if (repeatAborted(ed, i)) return false;
    int got = 0;
    int r = insertKillEntry(ed, entry);
    got = r < 0 ? -r - 1 : r;
    run.add(got);
    if (r < 0) return false;
    if (r == 0) break;
  }
  return true;
}

}  // namespace

// filling and reyankPos point straight into the ring, so neither may outlive an entry that is
// dropped. The new entry holds no text until killBlock adds a block.
void startKill(Editor& ed) {
  TextState& ts = ed.text;
  if (static_cast<int>(ts.killRing.size()) >= kKillRingSize) {
    if (ts.filling == &ts.killRing.back()) ts.filling = nullptr;
    ts.killRing.pop_back();
    ts.reyankPos = nullptr;
  }
  ts.killRing.emplace_front();
  ts.filling = &ts.killRing.front();
}

std::string* killBlock(Editor& ed) {
  TextState& ts = ed.text;
  try {
    // Nothing is being filled before the first kill, or after the entry was dropped by startKill
    // or by a yank with a negative argument.
    if (!ts.filling) startKill(ed);
    ++ts.killChanges;
    return &ts.filling->blocks.emplace_back();
  } catch (const std::bad_alloc&) {
    reportOutOfMemory(ed);
    return nullptr;
  }
}

// Kills in a row thus collect as blocks of one entry and are yanked together; a command of another
// kind between them starts a new entry.
void killDecision(Editor& ed) {
  if (!((ed.exec.lastFlag | ed.exec.thisFlag) & CFLAG_KILL)) startKill(ed);
  ed.exec.thisFlag |= CFLAG_KILL;
}

// Returns the characters inserted, or -(inserted + 1) after a failure.
int insertKillEntry(Editor& ed, const KillEntry& entry) {
  // All blocks are checked before any goes in, so a protected line refuses the whole entry rather
  // than stopping halfway.
  Window* cw = ed.curWindow();
  if (cw->dotLine->flags & LINE_PROTECTED)
    for (const std::string& b : entry.blocks)
      if (b.find('\n') != std::string::npos) return mlWrite(ed, ML_ABORT, "[Protected Line!]");
  int total = 0;
  for (const std::string& b : entry.blocks) {
    bool failed = false;
    total += insertText(ed, b, 0, &failed);
    // With blocks of 3 and 4 characters and a failure after 2 of the second, this returns -6. The
    // extra 1 tells a failure with nothing inserted from an empty entry.
    if (failed) return -total - 1;
  }
  return total;
}

int cmd::yank(Editor& ed, int, int n) {
  // Restores the usual flags each time, since an earlier yank with a negative argument has left
  // its own there.
  setOwnFlags(ed, commandRows()[commandIndex(CommandId::yank)].flags);
  TextState& ts = ed.text;
  Window& w = *ed.curWindow();
  if (n == 0) {
    markAtDot(w);
    mlWrite(ed, 0, "[Mark set]");
    // Lets a reyank follow: the region is then empty, and the newest entry is skipped for the one
    // after it.
    ed.exec.thisFlag |= CFLAG_YANK;
    return 1;
  }
  if (n < 0) {
    // Drops the newest -n entries, so -2 removes two, and stops early when the ring is empty.
    for (; n < 0 && !ts.killRing.empty(); ++n) {
      if (ts.filling == &ts.killRing.front()) ts.filling = nullptr;
      ts.killRing.pop_front();
    }
    ts.reyankPos = nullptr;
    setOwnFlags(ed, cmdflag::kChangesText);
    return 1;
  }
  // Tested before mustBeEditable, so that an empty ring does not mark the buffer as changed.
  if (ts.killRing.empty()) return mlWrite(ed, ML_ABORT, "[nothing to yank]");
  if (int r = mustBeEditable(ed); r <= 0) return r;
  markAtDot(w);
  mlWrite(ed, ML_NOTMACRO, "[Mark set]");
  InsertRun run(ed, InsUndo::Inserted);
  bool ok = insertTimes(ed, ts.killRing.front(), n, run);
  run.close();
  if (!ok) return ed.exec.abortPending ? jo::abortCommand(ed, 1, 1) : 0;
  ed.exec.thisFlag |= CFLAG_YANK;
  return 1;
}

// After a yank it starts from the newest entry, after a reyank from where that one stopped. Each
// call replaces the text between mark and dot with the next older entry.
int cmd::reyank(Editor& ed, int, int n) {
  TextState& ts = ed.text;
  if (ed.exec.lastFlag & CFLAG_YANK)
    ts.reyankPos = ts.killRing.empty() ? nullptr : &ts.killRing.front();
  else if (!(ed.exec.lastFlag & CFLAG_REYANK))
    ts.reyankPos = nullptr;
  if (!ts.reyankPos) return mlWrite(ed, ML_ABORT, "[reyank must IMMEDIATELY follow a yank or reyank]");
  auto it = ts.killRing.begin();
  while (it != ts.killRing.end() && &*it != ts.reyankPos) ++it;
  if (it == ts.killRing.end()) return mlWrite(ed, ML_ABORT, "[reyank must IMMEDIATELY follow a yank or reyank]");
  ++it;
  bool wrapped = it == ts.killRing.end();
  // A negative argument does not go round from the oldest entry to the newest; it ends here,
  // before any text is touched.
  if (wrapped && n < 0) return 0;
  if (int r = mustBeEditable(ed); r <= 0) return r;
  Region rg;
  if (getRegion(ed, rg) <= 0) return -1;
  Window& w = *ed.curWindow();
  w.setDot(rg.startLine, rg.startLineNo, rg.startOffset);
  bool deleted = rg.size > 0;
  // DEL_STRING keeps even a single character on the undoDeleteString path in deleteText.
  if (deleted) deleteText(ed, static_cast<int>(rg.size), DEL_UNDO | DEL_STRING);
  markAtDot(w);
  if (wrapped) {
    mlWrite(ed, 0, "[start of kill-ring]");
    it = ts.killRing.begin();
  }
  ts.reyankPos = &*it;
  InsertRun run(ed, deleted ? InsUndo::Widen : InsUndo::Inserted);
  bool ok = insertTimes(ed, *it, n < 0 ? -n : n, run);
  run.close();
  if (!ok) return 0;
  ed.exec.thisFlag |= CFLAG_REYANK;
  return 1;
}

// A positive argument puts the text in the kill ring, a negative one deletes it without doing so.
// Both record undo.
int cmd::killRegion(Editor& ed, int, int n) {
  if (n == 0) return 1;
  Region rg;
  if (getRegion(ed, rg) <= 0) return -1;
  if (mustBeEditable(ed) <= 0) return 0;
  Window& w = *ed.curWindow();
  // deleteText works forward from the dot, so the dot must first go to the start of the region,
  // whichever end it was at.
  w.setDot(rg.startLine, rg.startLineNo, rg.startOffset);
  w.updateFlags |= UPD_MOVE;
  return deleteText(ed, static_cast<int>(rg.size), (n > 0 ? DEL_KILL : 0) | DEL_UNDO);
}

int cmd::copyRegion(Editor& ed, int f, int n) {
  Region rg;
  if (getRegion(ed, rg) <= 0) return -1;
  // Comes after getRegion, so a missing region does not start an empty entry.
  killDecision(ed);
  std::string* block = killBlock(ed);
  if (!block) return 0;
  // No argument counts as 1, which is odd, so text hidden by a narrow is copied too; an argument
  // of 2 leaves it out.
  const Buffer& bp = *ed.curBuffer();
  // An even argument copies only what is shown.
  bool whole = ((f ? n : 1) & 1) && bp.narrows;
  *block = whole ? wholeTextFrom(bp, rg.startLine, rg.startOffset, rg.size)
                 : textFrom(bp, rg.startLine, rg.startOffset, rg.size);
  return 1;
}

}  // namespace jo
