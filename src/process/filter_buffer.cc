// filter-buffer: the buffer's text through a command. The text goes to a
// temporary file, the command reads it and writes another; the buffer is
// only replaced once that output is there and readable.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "core/commands.hh"
#include "core/editor.hh"
#include "display/message_line.hh"
#include "core/argument_source.hh"
#include "platform/platform.hh"
#include "platform/scratch_file.hh"
#include "process/buffer_output.hh"
#include "process/child_output.hh"
#include "process/child_run.hh"
#include "process/process_messages.hh"
#include "text/line_edit.hh"
#include "macro/macro_state.hh"
#include "display/display_state.hh"

namespace jo {
namespace {

// The lines as the command reads them: each ends in "\n" except a last line
// the file had no line end after.
bool writeLines(const Buffer& bp, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  static char buf[1 << 16];
  std::setvbuf(f, buf, _IOFBF, sizeof buf);
  bool ok = true;
  for (const Line* lp = bp.head->next; lp != bp.head && ok; lp = lp->next) {
    ok = std::fwrite(lp->text(), 1, lp->length, f) == lp->length;
    bool last = lp->next == bp.head;
    if (ok && !(last && (lp->flags & LINE_NO_EOL))) ok = std::fputc('\n', f) != EOF;
  }
  return std::fclose(f) == 0 && ok;
}

bool readable(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace

namespace cmd {

int filterBuffer(Editor& ed, int, int) {
  std::string command;
  int r = fetchArgument(ed, "Filter", 0, command, 1024);
  if (r <= 0) return r;
  Buffer& bp = *ed.curBuffer();
  bool wasChanged = bp.hasMode(Mode::Edit);
  if (mustBeEditable(ed) <= 0) return -1;
  // Until the text is replaced the buffer is as it was, unchanged included.
  struct KeepState {
    Buffer& bp;
    bool changed, replaced = false;
    ~KeepState() {
      if (!replaced) bp.modes.set(Mode::Edit, changed);
    }
  } keep{bp, wasChanged};
  std::string why;
  auto in = ScratchFile::make(ed.platform, "fltinp", why);
  auto out = in ? ScratchFile::make(ed.platform, "fltout", why) : nullptr;
  auto err = out ? ScratchFile::make(ed.platform, "flterr", why) : nullptr;
  if (!err) return mlWrite(ed, ML_ERROR, msg::kNoTempFile, why.c_str());
  if (!writeLines(bp, in->path())) return mlWrite(ed, ML_ERROR, msg::kCannotWriteFilter);
  ProcessSpec spec = shellSpec(command, commandDirectory(ed));
  spec.in = Redirect::file(in->path());
  spec.out = Redirect::file(out->path());
  spec.err = Redirect::file(err->path());
  mlWrite(ed, ML_CURSOR | ML_NOTMACRO, "[Running %s]", command.c_str());
  ChildOutcome run = runDetached(ed, spec);
  ed.display.garbage = true;
  if (!run.started) return mlWrite(ed, ML_ERROR, msg::kExecutionFailedWhy, run.error.c_str());
  ed.macro.result = std::to_string(run.status.value());
  if (run.aborted) return mlWrite(ed, ML_ERROR, msg::kAborted);
  std::string said = firstLineOf(err->path());
  bool failed = run.status.code != 0 || run.status.signal != 0;
  // A command that failed and wrote nothing leaves the text as it was.
  bool nothing = ed.platform.fileStatus().status(out->path(), true).size == 0;
  if ((failed && nothing) || !readable(out->path())) {
    if (said.empty()) return mlWrite(ed, ML_ERROR, msg::kExecutionFailed);
    return mlWrite(ed, ML_ERROR, msg::kExecutionFailedWhy, said.c_str());
  }
  Window* cw = ed.curWindow();
  int32_t dotNo = cw->dotLineNo;
  keep.replaced = true;
  emptyBufferLines(ed, bp);
  if (appendFileLines(ed, bp, out->path()) < 0) return 0;
  // Back to the same line number, as far as the new text reaches.
  Line* lp = bp.firstLine();
  int32_t no = 0;
  for (; no < dotNo && lp != bp.head; ++no) lp = lp->next;
  cw->setDot(lp, no, 0);
  bp.modes.set(Mode::Edit);
  forEachWindow(ed, [](Window& w) { w.updateFlags |= UPD_ALL | UPD_MODE; });
  reportChildEnd(ed, run.status, said);
  return 1;
}

}  // namespace cmd
}  // namespace jo
