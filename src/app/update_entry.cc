// The main loop's screen-update entry: whether to update now, and the
// binding of the redraw key, which runs instead of the plain update.
#include "core/commands.hh"
#include "core/editor.hh"
#include "core/key_source.hh"
#include "core/loop.hh"
#include "core/screen_service.hh"
#include "display/display_state.hh"
#include "display/screen_update.hh"
#include "input/bindings.hh"
#include "input/input_state.hh"

namespace jo {

void update_screen(Editor& ed, bool force) {
  DisplayState& ds = ed.display;
  if (ed.start.piped || !ds.screenReady || !ed.curFrame) return;
  if (ed.input.hangupSignal) return;  // ending: the terminal may be gone
  if (!force && (ed.exec.macroRunning > 0 || ed.exec.kbdMacro == KbdMacroState::Playing || keyWaiting(ed))) return;
  if (ds.updateCounter < 0) {
    ++ds.updateCounter;
    return;
  }
  const int arg = ds.garbage ? 1 : 2;
  const KeyBinding* b = findBinding(ed.bindings.global, key::kRedraw);
  CommandEntry* e = b ? ed.commands.byId(b->command) : nullptr;
  if (e && e->function != &cmd::screenUpdate) {
    // The update must not disturb the last-command flags that chain kills and yanks.
    uint32_t thisFlag = ed.exec.thisFlag, lastFlag = ed.exec.lastFlag;
    int status = ed.exec.status;
    executeCommand(ed, b->command, 1, arg);
    ed.exec.thisFlag = thisFlag;
    ed.exec.lastFlag = lastFlag;
    ed.exec.status = status;
  } else {
    redrawFrame(ed, arg);
  }
  ds.garbage = false;
}

}  // namespace jo
