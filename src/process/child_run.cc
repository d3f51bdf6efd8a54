// Running a child to its end.
#include "process/child_run.hh"

#include <signal.h>

#include "core/editor.hh"
#include "file/file_names.hh"
#include "input/key_reader.hh"
#include "platform/platform.hh"
#include "input/input_state.hh"
#include "display/display_state.hh"

namespace jo {
namespace {

// A child on the terminal gets the keys as signals; the editor, in the same
// process group, lets them pass as a shell's system() does.
class KeySignalsIgnored {
 public:
  KeySignalsIgnored() {
    struct sigaction ign {};
    ign.sa_handler = SIG_IGN;
    sigemptyset(&ign.sa_mask);
    ::sigaction(SIGINT, &ign, &int_);
    ::sigaction(SIGQUIT, &ign, &quit_);
  }
  ~KeySignalsIgnored() {
    ::sigaction(SIGINT, &int_, nullptr);
    ::sigaction(SIGQUIT, &quit_, nullptr);
  }
  KeySignalsIgnored(const KeySignalsIgnored&) = delete;
  KeySignalsIgnored& operator=(const KeySignalsIgnored&) = delete;

 private:
  struct sigaction int_ {
  }, quit_{};
};

}  // namespace

ProcessSpec shellSpec(std::string_view command, std::string dir) {
  ProcessSpec s;
  // The command stays one argument, so /bin/sh does all the parsing; file names inside it must
  // already be quoted.
  s.argv = {"/bin/sh", "-c", std::string(command)};
  s.dir = std::move(dir);
  return s;
}

std::string commandDirectory(Editor& ed) {
  Buffer* bp = ed.curBuffer();
  // A name containing :// is no local path, so its commands run in the editor's current directory.
  if (bp && bp->hasFile() && bp->fileName.find("://") == std::string::npos) return directoryOfName(ed, bp->fileName);
  return currentDirectory(ed);
}

ChildOutcome runOnTerminal(Editor& ed, ProcessSpec spec) {
  ChildOutcome out;
  // The child must stay in the terminal's foreground process group: a background group is stopped
  // when it reads the terminal.
  spec.ownGroup = false;
  ed.platform.suspend();
  {
    // The inner block ends before resume(), so the old signal actions are back by the time the
    // editor takes the terminal again.
    KeySignalsIgnored quiet;
    auto p = ed.platform.processes().start(spec, out.error);
    // A failed start falls through, since resume() must still follow suspend().
    if (p) {
      out.started = true;
      if (auto st = p->wait(-1)) out.status = *st;
    }
  }
  ed.platform.resume();
  ed.display.garbage = true;
  return out;
}

ChildOutcome runDetached(Editor& ed, ProcessSpec spec) {
  ChildOutcome out;
  auto p = ed.platform.processes().start(spec, out.error);
  if (!p) return out;
  out.started = true;
  for (;;) {
    // The short timeout gives the abort check below a turn between waits.
    if (auto st = p->wait(50)) {
      out.status = *st;
      return out;
    }
    // Nobody can press the abort key without a terminal: wait it out.
    if (ed.platform.inputExhausted() && !ed.input.abortFlag) {
      if (auto st = p->wait(-1)) {
        out.status = *st;
        return out;
      }
    }
    if (ed.input.abortFlag || pollAbort(ed) || ed.platform.inputExhausted()) break;
  }
  // Stays set even if the child then exits with code 0, so callers must test aborted before
  // judging status.
  out.aborted = true;
  p->sendSignal(SIGTERM);
  if (auto st = p->wait(500)) {
    out.status = *st;
    return out;
  }
  // SIGKILL cannot be caught or ignored, so a wait without limit can follow it.
  p->sendSignal(SIGKILL);
  if (auto st = p->wait(-1)) out.status = *st;
  return out;
}

std::string describeEnd(const ExitStatus& st) {
  if (st.signal) return "killed by signal " + std::to_string(st.signal);
  return "exit status " + std::to_string(st.code);
}

}  // namespace jo
