// Interactive pipes: the output side, served from the wait loop.
#include "process/ipipe.hh"

#include <algorithm>

#include "core/editor.hh"
#include "display/screen_update.hh"
#include "platform/platform.hh"
#include "process/buffer_output.hh"
#include "process/child_run.hh"
#include "process/process_state.hh"
#include "text/buffer_list.hh"
#include "input/input_state.hh"

namespace jo {
namespace {

std::string lastLineText(const Buffer& bp) {
  const Line* lp = bp.head->prev;
  return lp == bp.head ? std::string() : std::string(lp->text(), lp->length);
}

// The windows on bp whose dot is at the end follow the output.
void follow(Editor& ed, Buffer& bp, const std::vector<Window*>& atEnd) {
  Line* last = bp.head->prev;
  for (Window* w : atEnd) {
    w->setDot(last, bp.lineCount - 1, last->length);
    w->updateFlags |= UPD_ALL | UPD_MOVE;
  }
  (void)ed;
}

// A terminal's line ends arrive as CR LF.
std::string withoutCarriageReturns(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i)
    if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) out += s[i];
  return out;
}

void appendOutput(Editor& ed, Ipipe& p, std::string_view chunk) {
  Buffer& bp = *p.buffer;
  std::vector<Window*> atEnd;
  forEachWindow(ed, [&](Window& w) {
    if (w.buffer == &bp && (w.dotLine == bp.head || (w.dotLine == bp.head->prev && w.dotOffset == w.dotLine->length)))
      atEnd.push_back(&w);
  });
  std::string last = lastLineText(bp);
  std::string typed = last.compare(0, p.partial.size(), p.partial) == 0 ? last.substr(p.partial.size()) : "";
  std::string text = p.partial + withoutCarriageReturns(chunk);
  size_t nl = text.rfind('\n');
  if (nl == std::string::npos) {
    p.partial = text;
    setLastLine(ed, bp, p.partial + typed);
  } else {
    size_t first = text.find('\n');
    setLastLine(ed, bp, text.substr(0, first));
    if (nl > first) appendBufferLines(ed, bp, std::string_view(text).substr(first + 1, nl - first));
    p.partial = text.substr(nl + 1);
    appendBufferLines(ed, bp, "");
    setLastLine(ed, bp, p.partial + typed);
  }
  follow(ed, bp, atEnd);
}

// The child's pty follows the size of a window that shows its buffer.
void followSize(Editor& ed, Ipipe& p) {
  Window* shown = nullptr;
  forEachWindow(ed, [&](Window& w) {
    if (!shown && w.buffer == p.buffer) shown = &w;
  });
  if (!shown || (shown->depth == p.rows && shown->width == p.cols)) return;
  p.rows = shown->depth;
  p.cols = shown->width;
  p.proc->resize(p.rows, p.cols);
}

}  // namespace

ProcessState& processState(Editor& ed) {
  if (!ed.processes) ed.processes = std::make_shared<ProcessState>();
  return *ed.processes;
}

Ipipe* ipipeOf(Editor& ed, const Buffer* bp) {
  if (!ed.processes) return nullptr;
  for (auto& p : ed.processes->running)
    if (p->buffer == bp) return p.get();
  return nullptr;
}

bool serviceIpipes(Editor& ed) {
  if (!ed.processes || ed.processes->running.empty()) return false;
  auto& list = ed.processes->running;
  bool changed = false;
  std::vector<int> fds;
  for (auto it = list.begin(); it != list.end();) {
    Ipipe& p = **it;
    // A buffer deleted under a running child takes the child with it.
    if (!bufferExists(ed, p.buffer)) {
      it = list.erase(it);
      continue;
    }
    followSize(ed, p);
    char buf[16384];
    long n = 0;
    // A bounded share per round, so that a flood of output cannot starve the keys.
    for (int round = 0; round < 16 && (n = p.proc->readOutput(buf, sizeof buf)) > 0; ++round) {
      appendOutput(ed, p, std::string_view(buf, static_cast<size_t>(n)));
      changed = true;
    }
    if (n < 0) {
      auto st = p.proc->wait(1000);
      std::string how = st ? describeEnd(*st) : "ended";
      if (!p.partial.empty() || !lastLineText(*p.buffer).empty()) appendOutput(ed, p, "\n");
      appendOutput(ed, p, "[Process " + how + "]");
      p.partial.clear();
      it = list.erase(it);
      changed = true;
      continue;
    }
    if (p.proc->outputFd() >= 0) fds.push_back(p.proc->outputFd());
    ++it;
  }
  ed.platform.watchDescriptors(fds);
  // Between commands the screen shows the output as it comes.
  if (changed && ed.exec.nesting == 0 && ed.exec.macroRunning == 0 && !ed.input.messageLineReading)
    updateScreen(ed, false);
  return !list.empty();
}

}  // namespace jo
