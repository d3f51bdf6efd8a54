// Auto-save files: "name#" beside the file, enciphered like the file itself;
// in the user's own directory when that place is another user's.
#include "file/auto_save.hh"

#include "core/editor.hh"
#include "display/message_line.hh"
#include "file/file_io.hh"
#include "file/file_names.hh"
#include "file/side_files.hh"
#include "platform/platform.hh"

namespace jo {

namespace {

// Deadlines are kept in 32 bits, as milliseconds since start-up.
int32_t nowMs(Editor& ed) { return static_cast<int32_t>(ed.platform.nowMs() & 0x7fffffff); }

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
    std::string mine = userAutoSaveName(ed, bp.fileName);
    if (ensureUserDirectory(ed) && writeAutoSave(ed, bp, mine)) {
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
  if (ed.files.autoTime > 0 && bp.hasMode(Mode::Edit) && !bp.isInternal() && bp.hasFile() &&
      makeSideName(ed, name, bp.fileName, '#') == 0) {
    removeOwnSideFile(ed, name);
    removeOwnSideFile(ed, userAutoSaveName(ed, bp.fileName));
  }
  bp.autoSaveDue = -1;
}

void scheduleAutoSave(Editor& ed, Buffer& bp) {
  if (ed.files.autoTime <= 0 || bp.autoSaveDue >= 0 || !bp.hasMode(Mode::Autosv) || bp.isInternal()) return;
  bp.autoSaveDue = nowMs(ed) + ed.files.autoTime * 1000;
  if (ed.files.autoSaveTimer < 0 || ed.files.autoSaveTimer > bp.autoSaveDue) ed.files.autoSaveTimer = bp.autoSaveDue;
}

int64_t autoSaveTimerExpired(Editor& ed) {
  int32_t now = nowMs(ed);
  int64_t next = -1;
  for (Buffer* bp = ed.buffers; bp; bp = bp->next) {
    if (bp->autoSaveDue < 0) continue;
    if (bp->autoSaveDue <= now)
      autoSaveBuffer(ed, *bp);
    else if (next < 0 || bp->autoSaveDue < next)
      next = bp->autoSaveDue;
  }
  ed.files.autoSaveTimer = next;
  return next;
}

}  // namespace jo
