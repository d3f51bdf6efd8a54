// The exit routine and the three exit commands.
#include <string>

#include "core/argument_source.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "core/loop.hh"
#include "core/registry.hh"
#include "display/message_line.hh"
#include "file/auto_save.hh"
#include "input/bindings.hh"
#include "input/prompt.hh"
#include "macro/macro_exec.hh"
#include "spell/spell_state.hh"

namespace jo {
namespace {

// Carries out the exit commands, which differ only in the flag bits they give exitRoutine. It asks
// for an exit code, saves, and asks about unsaved changes as the bits demand, and a refusal or
// failure there returns before the exit is requested. After that come the auto-save files, the
// shutdown binding and the buffer hooks. The routine does not end the process; it sets
// exitRequested and exitCode for its callers to act on.
constexpr unsigned EXIT_ASK = 0x01;
constexpr unsigned EXIT_SAVE = 0x02;
constexpr unsigned EXIT_ASK_CODE = 0x04;
constexpr unsigned EXIT_AUTOSAVE = 0x08;
constexpr unsigned EXIT_CODE_1 = 0x20;

// A save that this build cannot make counts as done.
constexpr int kDone = 1;

bool bufferChanged(const Buffer& bp) { return bp.hasMode(Mode::Edit) && !bp.isInternal(); }

int exitRoutine(Editor& ed, unsigned flags) {
  int code = (flags & EXIT_CODE_1) ? 1 : 0;
  if (flags & EXIT_ASK_CODE) {
    std::string answer;
    if (fetchArgument(ed, "Exit code", 0, answer, 128) <= 0) return 0;
    code = static_cast<int>(parseMacroInt(answer));
  }
  if (flags & EXIT_SAVE) {
    // The EXIT_ASK bit is passed on as the argument: 1 from saveBuffersExitJotter, 0 from
    // quickExit.
    if (executeIfBuilt(ed, CommandId::saveSomeBuffers, 1, static_cast<int>(flags & EXIT_ASK), kDone) <= 0) return 0;
    if (executeIfBuilt(ed, CommandId::saveDictionary, 1, 0x03, kDone) <= 0 ||
        executeIfBuilt(ed, CommandId::saveRegistry, 1, 0x02, kDone) <= 0) return 0;
  }
  if (flags & EXIT_ASK) {
    std::string msg;
    for (Buffer* bp = ed.buffers; bp; bp = bp->next)
      if (bufferChanged(*bp)) {
        msg = "Modified buffer";
        break;
      }
    // The first change found supplies "Modified" and later ones add a comma and a noun, as in
    // "Modified buffer, dictionary exists, leave anyway".
    if (kHasSpe && dictionariesChanged(ed)) msg += msg.empty() ? "Modified dictionary" : ", dictionary";
    if (kHasReg && ed.registry.hasUnsaved()) msg += msg.empty() ? "Modified registry" : ", registry";
    if (!msg.empty()) {
      msg += " exists, leave anyway";
      int r = ml_yes_no(ed, msg);
      if (r <= 0) {
        mlErase(ed, 0);
        return r;
      }
    }
  }
  for (Buffer* bp = ed.buffers; bp; bp = bp->next) {
    if (!bufferChanged(*bp)) continue;
    if (flags & EXIT_AUTOSAVE) autoSaveBuffer(ed, *bp);
    else removeAutoSaveFile(ed, *bp);
  }
  if (const KeyBinding* b = lookupBinding(ed, key::kShutDown))
    executeBinding(ed, key::kShutDown, b->command, kBindingHasArg + flags);
  // A negative hook means none is set. The results of the hooks are ignored, so they cannot call
  // off the exit.
  for (Frame* fp = ed.frames; fp; fp = fp->next)
    if (fp->curBuffer && fp->curBuffer->ehook >= 0) executeCommand(ed, fp->curBuffer->ehook, 0, 1);
  for (Buffer* bp = ed.buffers; bp; bp = bp->next)
    if (!bp->hasMode(Mode::Nact) && bp->dhook >= 0) executeCommand(ed, bp->dhook, 0, 1);
  ed.exitRequested = true;
  ed.exitCode = code;
  return 1;
}

}  // namespace

namespace cmd {

// The numeric argument is itself the set of flags: 3 saves and asks.
int exitJotter(Editor& ed, int, int n) { return exitRoutine(ed, static_cast<unsigned>(n)); }

int quickExit(Editor& ed, int, int n) {
  // No branch here tests 0x10, so nothing is saved or asked, and changed buffers lose their
  // auto-save files; the bit still reaches the shutdown binding.
  if (n == 0) return exitRoutine(ed, 0x10);
  if (n == 2) return exitRoutine(ed, EXIT_AUTOSAVE);
  return exitRoutine(ed, EXIT_SAVE);
}

int saveBuffersExitJotter(Editor& ed, int, int) { return exitRoutine(ed, EXIT_SAVE | EXIT_ASK); }

}  // namespace cmd
}  // namespace jo
