// Changing buffer and global modes.
#include "text/buffer_modes.hh"

#include "core/argument_source.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "core/file_service.hh"
#include "core/message_writer.hh"
#include "core/modes.hh"
#include "core/questions.hh"
#include "text/buffer_list.hh"
#include "text/line_edit.hh"
#include "text/undo.hh"
#include "text/window_loan.hh"

namespace jo {
namespace {

// The values index kWords in changeMode, so both must keep the same order.
enum class Action { Toggle, Add, Delete };

int cannotChange(Editor& ed) { return mlWrite(ed, ML_ABORT, "[Cannot change this mode]"); }

// mustBeEditable on a buffer that may not be the current one: it is shown
// in the current window for the check, then the window is put back.
int editableCheck(Editor& ed, Buffer& bp) {
  Window* wp = ed.curWindow();
  if (wp->buffer == &bp) return mustBeEditable(ed);
  WindowLoan loan(ed, bp);
  return mustBeEditable(ed);
}

}  // namespace

// For example, 5 adds mode 3, -5 deletes it and 133 toggles it. 1 and -1 ask for the mode to add
// or delete, 0 and 128 for the one to toggle.
int changeMode(Editor& ed, Buffer* bp, int n) {
  Action action;
  int code;
  if (n >= 128) {
    action = Action::Toggle;
    code = n - 128;
  } else if (n < 0) {
    action = Action::Delete;
    code = -n;
  } else if (n == 0) {
    action = Action::Toggle;
    code = 0;
  } else {
    action = Action::Add;
    code = n;
  }
  const char* scope = bp ? "Buffer" : "Global";
  int mode;
  if (code <= 1) {
    static const char* kWords[] = {"toggle", "add", "delete"};
    std::string name;
    std::string prompt = std::string(scope) + " mode to " + kWords[static_cast<int>(action)];
    static const std::vector<std::string> kNames = modeNameList();
    int r = fetchArgument(ed, prompt, MLI_LIST, name, 128, {}, &kNames);
    if (r <= 0) return 0;
    mode = findMode(name);
    if (mode < 0) return mlWrite(ed, ML_ABORT, "[No such mode]");
  } else {
    mode = code - 2;
    if (mode >= kModeCount) return mlWrite(ed, ML_ABORT, "[No such mode]");
  }
  Mode m = static_cast<Mode>(mode);
  // A reference, so the changes below go straight into the buffer's own set or the global one.
  ModeSet& set = bp ? bp->modes : ed.globalModes;
  bool quietReport = ed.exec.macroRunning > 0;
  switch (m) {
    case Mode::Del:
    case Mode::Hide:
    case Mode::Save:
      if (!bp) return cannotChange(ed);
      // Save cannot be turned on for a buffer without changes. Deleting it, or toggling it while
      // it is on, is still let through.
      if (m == Mode::Save && action != Action::Delete && !(action == Action::Toggle && set.has(m)) &&
          !bufferChanged(*bp))
        return mlWrite(ed, 0, "[No changes made]");
      break;
    // Refused for buffers and globally alike. These modes record a state that other code keeps, as
    // showBuffer does with Nact.
    case Mode::Dir:
    case Mode::Nact:
    case Mode::Narrow:
    case Mode::Pipe: return cannotChange(ed);
    case Mode::Quiet:
      if (bp) return cannotChange(ed);
      break;
    case Mode::Lock:
      if (!bp || !bp->hasMode(Mode::Pipe)) return cannotChange(ed);
      break;
    // Edit is also the changed flag, so it is never just flipped. Turning it off declares the text
    // unchanged and drops the auto-save file and the undo records with it.
    case Mode::Edit: {
      if (!bp) return cannotChange(ed);
      bool changed = bp->hasMode(Mode::Edit);
      if (changed && action != Action::Add) {
        removeAutoSaveFile(ed, *bp);
        freeUndo(ed, *bp);
        bp->modes.clear(Mode::Edit);
        forEachWindow(ed, [](Window& w) { w.updateFlags |= UPD_MODE; });
      } else if (!changed && action != Action::Delete) {
        // mustBeEditable sets Edit itself, after its View check and its question about a file
        // changed on disk. On a refusal the mode stays off.
        if (editableCheck(ed, *bp) <= 0) return 0;
      }
      if (action == Action::Toggle && !quietReport)
        mlWrite(ed, 0, "[%s edit mode is now %s]", scope, bp->hasMode(Mode::Edit) ? "on" : "off");
      forEachWindow(ed, [&](Window& w) {
        if (w.buffer == bp) w.updateFlags |= UPD_MODE;
      });
      return 1;
    }
    default: break;
  }
  if (action == Action::Toggle) set.toggle(m);
  else set.set(m, action == Action::Add);
  if (action == Action::Toggle && !quietReport)
    mlWrite(ed, 0, "[%s %s mode is now %s]", scope, std::string(kModes[mode].name).c_str(), set.has(m) ? "on" : "off");
  // Binary and Rbin exclude each other, so turning one on turns the other off.
  if (set.has(m)) {
    if (m == Mode::Binary) set.clear(Mode::Rbin);
    if (m == Mode::Rbin) set.clear(Mode::Binary);
  } else if (bp) {
    // Undo records and the auto-save deadline make no sense once their mode is off. A global
    // change leaves both alone, because each buffer has its own mode set.
    if (m == Mode::Undo) freeUndo(ed, *bp);
    if (m == Mode::Autosv) bp->autoSaveDue = -1;
  }
  // A global change marks all windows for a new mode line, a buffer change only those showing that
  // buffer.
  forEachWindow(ed, [&](Window& w) {
    if (!bp || w.buffer == bp) w.updateFlags |= UPD_MODE;
  });
  return 1;
}

namespace cmd {

// Without an argument n is ignored and 0 is passed, which asks for a mode to toggle.
int bufferMode(Editor& ed, int f, int n) { return changeMode(ed, ed.curBuffer(), f ? n : 0); }
int globalMode(Editor& ed, int f, int n) { return changeMode(ed, nullptr, f ? n : 0); }

int namedBufferMode(Editor& ed, int f, int n) {
  std::string name;
  int r = fetchArgument(ed, "Buffer name", 0x01, name, 1024, ed.curBuffer()->name);
  if (r <= 0) return r;
  // With no flags findBuffer only looks the name up, so a mistyped name creates nothing.
  Buffer* bp = findBuffer(ed, name, 0);
  if (!bp) return mlWrite(ed, ML_ABORT, "[No such buffer %s]", name.c_str());
  return changeMode(ed, bp, f ? n : 0);
}

}  // namespace cmd
}  // namespace jo
