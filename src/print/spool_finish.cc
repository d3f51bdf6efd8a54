// Handing the spool file to the print command.
#include "print/spool_finish.hh"

#include "core/editor.hh"
#include "core/message_writer.hh"
#include "file/file_names.hh"
#include "macro/macro_state.hh"
#include "platform/platform.hh"
#include "platform/scratch_file.hh"
#include "print/print_job_state.hh"
#include "print/print_messages.hh"
#include "print/print_output.hh"
#include "process/child_output.hh"
#include "process/child_run.hh"
#include "process/shell_quote.hh"

namespace jo {
namespace {

// The program a command line starts with, when it is a plain word the
// shell looks up along PATH.
std::string firstWord(std::string_view line) {
  const size_t b = line.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  // The word ends at a blank or at a character with meaning to the shell. "lpr -s" gives "lpr",
  // and a line that opens with a quote gives an empty word.
  const size_t e = line.find_first_of(" \t;|&<>()$`\"'\\=", b);
  // A word ending in '=' is a variable assignment, not a program, so no name is given.
  if (e != std::string_view::npos && line[e] == '=') return {};
  return std::string(line.substr(b, e == std::string_view::npos ? e : e - b));
}

}  // namespace

std::string printCommandLine(std::string_view tmpl, std::string_view spoolName) {
  std::string out;
  for (size_t i = 0; i < tmpl.size(); ++i) {
    // A '%' at the very end has no code after it and is copied as it is.
    if (tmpl[i] != '%' || i + 1 >= tmpl.size()) {
      out += tmpl[i];
    } else if (tmpl[++i] == 'f') {
      // Quoting keeps a name with blanks or shell characters as one argument of the command.
      out += shellQuote(spoolName);
    } else {
      // Any other code gives its own character, so "%%" becomes '%'.
      out += tmpl[i];
    }
  }
  return out;
}

int finishSpool(Editor& ed, PrintJob& job, SpoolOutput& spool) {
  const std::string path = spool.path();
  // The macro result is the spool path at first; once a command has started, its exit status
  // replaces it.
  ed.macro.result = path;
  // Closing comes before the command runs, so that the file is complete when the command reads it.
  if (!spool.close()) {
    spool.keep();
    return mlWrite(ed, ML_ABORT, printmsg::kCannotWriteSpool, path.c_str());
  }
  if (job.s.dest != PRINT_DEST_COMMAND) {
    spool.keep();
    return 1;
  }
  if (!job.s.commandLine || job.s.commandLine->empty()) {
    spool.keep();
    mlWrite(ed, ML_ERROR | ML_PAUSE, printmsg::kNoCommandLine, path.c_str());
    // Without a command line the spool file itself is the outcome, so the job still counts as
    // done.
    return 1;
  }
  const std::string command = printCommandLine(*job.s.commandLine, path);
  ProcessSpec spec = shellSpec(command, commandDirectory(ed));
  spec.in = Redirect::null();
  spec.out = Redirect::null();
  // What the command says when it fails goes into the message.
  std::string why;
  const std::unique_ptr<ScratchFile> err = ScratchFile::make(ed.platform, "err", why);
  // Without a scratch file for the error text the command still runs, and only its explanation is
  // lost.
  spec.err = err ? Redirect::file(err->path()) : Redirect::null();
  const ChildOutcome run = runDetached(ed, spec);
  if (run.started) ed.macro.result = std::to_string(run.status.value());
  // Failure to start, an abort and a nonzero status all keep the spool file, so the output can
  // still be printed by hand.
  if (!run.started || run.aborted || run.status.value() != 0) {
    spool.keep();
    // The shell's 127 for a program it cannot find deserves plain words.
    const std::string program = firstWord(command);
    std::string found;
    // A program can also end with 127 by itself, so "not found" is said only when the search for
    // the first word fails too.
    if (run.started && run.status.value() == 127 && !program.empty() && !findExecutable(ed, program, found))
      return mlWrite(ed, ML_ERROR, printmsg::kNoPrintProgram, path.c_str(), program.c_str());
    why = !run.started ? run.error : describeEnd(run.status);
    // The scratch file lasts as long as err, so its first line is read while it still exists.
    const std::string said = err ? firstLineOf(err->path()) : std::string();
    if (!said.empty()) why += ": " + said;
    return mlWrite(ed, ML_ERROR, printmsg::kPrintFailedWhy, path.c_str(), why.c_str());
  }
  spool.remove();
  return 1;
}

}  // namespace jo
