// Auto-save files: "name#" beside the file, enciphered like the file itself,
// written when a changed buffer's deadline on timer 0 has passed; in the
// user's own directory when that place is another user's.
#include "file/auto_save.hh"

#include "core/editor.hh"
#include "display/message_line.hh"
#include "file/file_io.hh"
#include "file/file_names.hh"
#include "file/file_state.hh"
#include "file/side_files.hh"
#include "input/input_state.hh"
#include "input/timers.hh"
#include "platform/platform.hh"

namespace jo {

namespace {

// Deadlines are kept in 31 bits, as milliseconds since start-up; the clock
// wraps after 24.8 days.
constexpr int32_t kClockMask = 0x7fffffff;
int32_t nowMs(Editor& ed) { return static_cast<int32_t>(ed.platform.nowMs() & kClockMask); }

// Milliseconds from now until the deadline (0 or less: it has passed),
// across a wrap of the clock.
int32_t untilDue(int32_t due, int32_t now) {
  int32_t d = (due - now) & kClockMask;
  return d >= 0x40000000 ? d - kClockMask - 1 : d;
}

bool writeAutoSave(Editor& ed, Buffer& bp, const std::string& name) {
  return sideFileOwner(ed, name) != SideOwner::Foreign && writeBufferFile(ed, &name, WF_AUTOSAVE, bp) > 0;
}

}  // namespace

int autoSaveBuffer(Editor& ed, Buffer& bp) {
  bp.autoSaveDue = -1;
  std::string name;
  // A directory listing has no file of its own to protect.
  bool savable = bp.hasFile() && !bp.hasMode(Mode::Dir) && bp.fileName.back() != '/' &&
                 makeSideName(ed, name, bp.fileName, '#') == 0;
  if (savable) {
    bool foreign = sideFileOwner(ed, name) == SideOwner::Foreign;
    if (!foreign && writeAutoSave(ed, bp, name)) {
      mlErase(ed, 0);
      return 1;
    }
    std::string mine = privateAutoSaveName(ed, bp.fileName);
    if (!mine.empty() && writeAutoSave(ed, bp, mine)) {
      if (foreign)
        mlWrite(ed, 0, "[%s belongs to another user, auto-saved to %s]", name.c_str(), mine.c_str());
      else
        mlWrite(ed, 0, "[Cannot auto-save to %s, auto-saved to %s]", name.c_str(), mine.c_str());
      return 1;
    }
    if (foreign) mlWrite(ed, 0, "[%s belongs to another user]", name.c_str());
  }
  return mlWrite(ed, 0, "[Auto-writeout failure for buffer %s]", bp.name.c_str()) - 1;
}

void removeAutoSaveFile(Editor& ed, Buffer& bp) {
  std::string name;
  if (ed.settings.file.autoTime > 0 && bp.hasMode(Mode::Edit) && !bp.isInternal() && bp.hasFile() &&
      makeSideName(ed, name, bp.fileName, '#') == 0) {
    removeOwnSideFile(ed, name);
    removeOwnSideFile(ed, userAutoSaveName(ed, bp.fileName));
    removeOwnSideFile(ed, tempAutoSaveName(ed, bp.fileName));
  }
  bp.autoSaveDue = -1;
}

void scheduleAutoSave(Editor& ed, Buffer& bp) {
  if (ed.settings.file.autoTime <= 0 || bp.autoSaveDue >= 0 || !bp.hasMode(Mode::Autosv) || bp.isInternal()) return;
  int64_t delay = static_cast<int64_t>(ed.settings.file.autoTime) * 1000;
  bp.autoSaveDue = static_cast<int32_t>((nowMs(ed) + delay) & kClockMask);
  const Timers& t = ed.input.timers;
  int64_t at = ed.platform.nowMs() + delay;
  if (timerExpired(ed, TIMER_AUTOSAVE) || (timerArmed(ed, TIMER_AUTOSAVE) && t.due[TIMER_AUTOSAVE] <= at)) return;
  timer_arm(ed, TIMER_AUTOSAVE, at, delay);
}

int64_t autoSaveDueBuffers(Editor& ed) {
  int32_t now = nowMs(ed);
  int64_t next = -1;
  for (Buffer* bp = ed.buffers; bp; bp = bp->next) {
    if (bp->autoSaveDue < 0) continue;
    int32_t left = untilDue(bp->autoSaveDue, now);
    if (left <= 0) autoSaveBuffer(ed, *bp);
    else if (next < 0 || left < next) next = left;
  }
  return next;
}

}  // namespace jo
