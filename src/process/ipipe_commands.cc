// The interactive-pipe commands: start a child on a pty into a buffer, send
// it the line typed there, signal it.
#include <signal.h>

#include "core/commands.hh"
#include "core/editor.hh"
#include "display/message_line.hh"
#include "display/windows.hh"
#include "input/bindings.hh"
#include "platform/key_code.hh"
#include "input/prompt.hh"
#include "core/argument_source.hh"
#include "platform/platform.hh"
#include "process/buffer_output.hh"
#include "process/child_run.hh"
#include "process/ipipe.hh"
#include "process/process_messages.hh"
#include "process/process_state.hh"
#include "text/buffer_list.hh"
#include "input/input_state.hh"

namespace jo {
namespace {

inline constexpr const char* kNoIpipe = "[No process running in this buffer]";

int startIpipe(Editor& ed, const std::string& command, const std::string& bufferName) {
  Buffer* bp = findBuffer(ed, bufferName, BFND_CREATE);
  if (!bp) return 0;
  if (ipipeOf(ed, bp)) return mlWrite(ed, ML_ERROR, "[%s already has a running process]", bufferName.c_str());
  if (bufferChanged(*bp) && !bp->isInternal()) {
    int r = clearBuffer(ed, *bp);
    if (r <= 0) return r;
  }
  emptyBufferLines(ed, *bp);
  std::string dir = commandDirectory(ed);
  ProcessSpec spec = shellSpec(command, dir);
  spec.out = Redirect::pty();
  Window* shown = popupWindowFor(ed, *bp, 0x100);
  if (shown) {
    spec.rows = shown->depth;
    spec.cols = shown->width;
  }
  std::string why;
  auto proc = ed.platform.processes().start(spec, why);
  if (!proc) return mlWrite(ed, ML_ERROR, msg::kCannotRun, command.c_str(), why.c_str());
  appendBufferLines(ed, *bp, "cd " + dir + "\n" + command + "\n\n");
  appendBufferLines(ed, *bp, "");
  bp->fileName = dir;
  bp->modes.clear(Mode::View);
  // In its buffer, return sends the line and C-c interrupts the child.
  bindLocal(bp->localBindings, bp->localBindingCount, key::kReturn, ed.commands.find("ipipe-write"));
  bindLocal(bp->localBindings, bp->localBindingCount, KeyCode(0x03), ed.commands.find("ipipe-kill"));
  auto p = std::make_unique<Ipipe>();
  p->buffer = bp;
  p->proc = std::move(proc);
  p->rows = spec.rows;
  p->cols = spec.cols;
  processState(ed).running.push_back(std::move(p));
  ed.input.serviceChildren = &serviceIpipes;
  forEachWindow(ed, [&](Window& w) {
    if (w.buffer == bp) w.setDot(bp->head->prev, bp->lineCount - 1, 0);
  });
  ml_erase(ed, 0);  // the prompt's answer is in the buffer's header now
  serviceIpipes(ed);
  return 1;
}

}  // namespace

namespace cmd {

int ipipeShellCommand(Editor& ed, int, int n) {
  std::string command;
  int r;
  if (n & 0x100) {
    std::string name;
    r = fetchArgument(ed, "Pipe", MLI_BUFFER, name, 1024);
    if (r <= 0) return r;
    Buffer* src = findBuffer(ed, name, 0);
    if (!src) return mlWrite(ed, ML_ERROR, msg::kNoSuchBuffer, name.c_str());
    Line* first = src->firstLine();
    command = first == src->head ? std::string() : std::string(first->text(), first->length);
  } else {
    r = fetchArgument(ed, "Pipe", 0, command, 1024);
    if (r <= 0) return r;
  }
  std::string bufferName = "*icommand*";
  if (!(n & 1)) {
    r = fetchArgument(ed, "Buffer", MLI_BUFFER, bufferName, 1024);
    if (r <= 0) return r < 0 ? r : 0;
  }
  return startIpipe(ed, command, bufferName);
}

// The dot line's text after what the child wrote on it, and a line end; with
// an argument of 0, the end of the child's input instead.
int ipipeWrite(Editor& ed, int f, int n) {
  Buffer* bp = ed.curBuffer();
  Ipipe* p = ipipeOf(ed, bp);
  if (!p) return mlWrite(ed, ML_ERROR, kNoIpipe);
  if (f && n == 0) {
    p->proc->closeInput();
    return 1;
  }
  Window* w = ed.curWindow();
  Line* lp = w->dotLine == bp->head ? bp->head->prev : w->dotLine;
  std::string line = lp == bp->head ? std::string() : std::string(lp->text(), lp->length);
  bool onLast = lp == bp->head->prev;
  if (onLast && line.compare(0, p->partial.size(), p->partial) == 0) line.erase(0, p->partial.size());
  if (!p->proc->writeInput(line + "\n")) return mlWrite(ed, ML_ERROR, kNoIpipe);
  if (onLast) {
    // What was typed is now part of the text; the child's answer starts below.
    p->partial.clear();
    appendBufferLines(ed, *bp, "");
    w->setDot(bp->head->prev, bp->lineCount - 1, 0);
  }
  return 1;
}

// The interrupt (the kill key) by default, else the signal numbered n.
int ipipeKill(Editor& ed, int f, int n) {
  Ipipe* p = ipipeOf(ed, ed.curBuffer());
  if (!p) return mlWrite(ed, ML_ERROR, kNoIpipe);
  int sig = f && n > 1 ? n : SIGINT;
  // The interrupt goes through the terminal, to whatever job holds it, and
  // to the child's own group, which a busy line discipline may not reach yet.
  if (sig == SIGINT) p->proc->writeInput("\x03");
  p->proc->sendSignal(sig);
  return 1;
}

}  // namespace cmd
}  // namespace jo
