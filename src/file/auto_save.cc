// Auto-save files: "name#" beside the file, enciphered like the file itself.
#include "file/auto_save.hh"

#include <unistd.h>

#include "core/editor.hh"
#include "display/message_line.hh"
#include "file/file_io.hh"
#include "file/file_names.hh"
#include "platform/platform.hh"

namespace jo {

namespace {

// Deadlines are kept in 32 bits, as milliseconds since start-up.
int32_t nowMs(Editor& ed) { return static_cast<int32_t>(ed.platform.nowMs() & 0x7fffffff); }

}  // namespace

int autoSaveBuffer(Editor& ed, Buffer& bp) {
  bp.autoSaveDue = -1;
  std::string name;
  if (bp.hasFile() && makeSideName(ed, name, bp.fileName, '#') == 0 &&
      writeBufferFile(ed, &name, WF_AUTOSAVE, bp) > 0) {
    mlErase(ed, 0);
    return 1;
  }
  return mlWrite(ed, 0, "[Auto-writeout failure for buffer %s]", bp.name.c_str()) - 1;
}

void removeAutoSaveFile(Editor& ed, Buffer& bp) {
  std::string name;
  if (ed.files.autoTime > 0 && bp.hasMode(Mode::Edit) && !bp.isInternal() && bp.hasFile() &&
      makeSideName(ed, name, bp.fileName, '#') == 0)
    ::unlink(name.c_str());
  bp.autoSaveDue = -1;
}

void scheduleAutoSave(Editor& ed, Buffer& bp) {
  if (ed.files.autoTime <= 0 || bp.autoSaveDue >= 0 || !bp.hasMode(Mode::Autosv) || bp.isInternal()) return;
  bp.autoSaveDue = nowMs(ed) + ed.files.autoTime * 1000;
  if (ed.files.autoSaveTimer < 0 || ed.files.autoSaveTimer > bp.autoSaveDue)
    ed.files.autoSaveTimer = bp.autoSaveDue;
}

int64_t autoSaveTimerExpired(Editor& ed) {
  int32_t now = nowMs(ed);
  int64_t next = -1;
  for (Buffer* bp = ed.buffers; bp; bp = bp->next) {
    if (bp->autoSaveDue < 0) continue;
    if (bp->autoSaveDue <= now) autoSaveBuffer(ed, *bp);
    else if (next < 0 || bp->autoSaveDue < next) next = bp->autoSaveDue;
  }
  ed.files.autoSaveTimer = next;
  return next;
}

}  // namespace jo
