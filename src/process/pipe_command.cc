// A command's output into a buffer: standard output to a temporary file the
// editor made, standard error to another (or, with JO_PIPE_STDERR, into the
// output as it comes), then both read into the buffer.
#include "process/pipe_command.hh"

#include "core/editor.hh"
#include "display/message_line.hh"
#include "display/windows.hh"
#include "platform/platform.hh"
#include "platform/scratch_file.hh"
#include "process/buffer_output.hh"
#include "process/child_output.hh"
#include "process/child_run.hh"
#include "process/process_messages.hh"
#include "text/buffer_list.hh"
#include "macro/macro_state.hh"

namespace jo {

// Runs a shell command through runDetached, with its output in scratch files, and rebuilds the
// named buffer from them. The temporary files and the changed-buffer check come before the buffer
// is emptied, so a failure there keeps the old text; a command that cannot start leaves it empty.
// An aborted command's output is still read in, and $result set, before the error is returned.
int runPipeCommand(Editor& ed, const std::string& command, const std::string& dir, const std::string& bufferName,
                   int hook, unsigned flags) {
  std::string why;
  auto out = ScratchFile::make(ed.platform, "stdout", why);
  auto err = out ? ScratchFile::make(ed.platform, "stderr", why) : nullptr;
  if (!err) return mlWrite(ed, ML_ERROR, msg::kNoTempFile, why.c_str());
  Buffer* bp = findBuffer(ed, bufferName, BFND_CREATE);
  if (!bp) return 0;
  if (bufferChanged(*bp) && !bp->isInternal()) {
    int r = clearBuffer(ed, *bp);
    if (r <= 0) return r;
  }
  emptyBufferLines(ed, *bp);
  bool merged = ed.platform.getEnv("JO_PIPE_STDERR").has_value();
  ProcessSpec spec = shellSpec(command, dir);
  spec.in = Redirect::null();
  spec.out = Redirect::file(out->path());
  // Merged, errors keep their place among the output; separate, they are appended after all of it.
  spec.err = merged ? Redirect::toOutput() : Redirect::file(err->path());
  if (!(flags & PIPE_HIDDEN)) mlWrite(ed, ML_CURSOR | ML_NOTMACRO, "[Running %s]", command.c_str());
  ChildOutcome run = runDetached(ed, spec);
  if (!run.started) return mlWrite(ed, ML_ERROR, msg::kCannotRun, command.c_str(), run.error.c_str());
  if (!(flags & PIPE_NO_HEADER)) appendBufferLines(ed, *bp, "cd " + dir + "\n" + command + "\n\n");
  // The hook sees the header at most, as the output is not read in yet.
  if ((flags & PIPE_HOOK) && hook >= 0) runBufferHook(ed, *bp, hook, 0, 1);
  int r = appendFileLines(ed, *bp, out->path());
  if (r > 0 && !merged) r = appendFileLines(ed, *bp, err->path());
  bp->fileName = dir;
  // Comes after the last append, so that none of the text read in counts as a change to save.
  bp->modes.clear(Mode::Edit);
  bp->modes.set(Mode::View);
  forEachWindow(ed, [&](Window& w) {
    if (w.buffer == bp) w.setDot(bp->firstLine(), 0, 0);
  });
  // The saved dot points at a line, so like the windows' dots it must move to the new text.
  bp->savedDotLine = bp->firstLine();
  bp->savedDotLineNo = 0;
  bp->savedDotOffset = 0;
  if (!(flags & PIPE_HIDDEN)) popup_buffer(ed, *bp, 0);
  ed.macro.result = std::to_string(run.status.value());
  if (run.aborted) return mlWrite(ed, ML_ERROR, msg::kAborted);
  if (r < 0) return 0;
  reportChildEnd(ed, run.status, merged ? std::string() : firstLineOf(err->path()));
  return 1;
}

}  // namespace jo
