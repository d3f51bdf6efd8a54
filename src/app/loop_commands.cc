// The small commands of the main loop: abort, wait, prefix, universal
// argument, the do-nothing commands and suspend.
#include "core/commands.hh"
#include "core/editor.hh"
#include "core/loop.hh"
#include "display/display_state.hh"
#include "display/message_line.hh"
#include "display/screen_update.hh"
#include "input/input_state.hh"
#include "input/key_reader.hh"
#include "macro/macro_exec.hh"
#include "platform/platform.hh"

namespace jo::cmd {

int abortCommand(Editor& ed, int f, int n) { return jo::abortCommand(ed, f, n); }

int commandWait(Editor& ed, int f, int n) {
  if (f && n != 0) {
    int64_t until = ed.platform.nowMs() + (n < 0 ? -n : n);
    int saved = ed.exec.macroRunning;
    ed.exec.macroRunning = 0;
    updateScreen(ed, false);
    for (int64_t now = ed.platform.nowMs(); now < until; now = ed.platform.nowMs()) {
      if (n < 0 && keyWaiting(ed)) break;
      InputEvent ev;
      if (n < 0) {
        if (ed.platform.waitInput(ev, static_cast<int>(until - now))) {
          if (ev.kind == InputEvent::Kind::Key)
            ungetKey(ed, ev.key);
          else if (ev.kind == InputEvent::Kind::Hangup)
            takeInputEvent(ed, ev);
          break;
        }
      } else if (!ed.platform.waitInput(ev, static_cast<int>(until - now))) {
        break;  // an input source with nothing more to give cannot be waited on
      } else if (ev.kind == InputEvent::Kind::Key) {
        ed.input.queue.push_back(ev.key);
      } else if (ev.kind == InputEvent::Kind::Hangup) {
        takeInputEvent(ed, ev);
      }
    }
    ed.exec.macroRunning = saved;
    return 1;
  }
  if (ed.exec.macroRunning <= 0) return 1;
  if (n == 0) {
    ungetKey(ed, get_key(ed));
    return 1;
  }
  // Runs the loop for as long as the calling macro's "wait" variable says so.
  auto waiting = [&] {
    const std::string* w = commandVariable(ed, ed.exec.thisCommand, "wait");
    return w && parseMacroInt(*w) != 0;
  };
  int saved = ed.exec.macroRunning;
  while (waiting() && !ed.exitRequested) {
    ed.exec.macroRunning = 0;
    mainLoopStep(ed);
    afterStepAbort(ed);
    ed.exec.macroRunning = saved;
  }
  return 1;
}

int prefix(Editor&, int, int) { return 1; }
int universalArgument(Editor&, int, int) { return 1; }
int voidCommand(Editor&, int, int n) { return n != 0 ? 1 : 0; }

int suspendJotter(Editor& ed, int, int) {
  if (!ed.platform.stopForJobControl()) return mlWrite(ed, ML_ABORT, "[Command not available]");
  ed.display.garbage = true;
  return 1;
}

int screenUpdate(Editor& ed, int, int n) {
  if (n <= 0) {
    ed.display.updateCounter = n;
    return 1;
  }
  // Working out positions draws nothing, so macros get them in piped mode too.
  if (n == 3)
    redrawFrame(ed, 3);
  else if (!ed.start.piped && ed.display.screenReady)
    redrawFrame(ed, n == 1 ? 1 : 2);
  return 1;
}

}  // namespace jo::cmd
