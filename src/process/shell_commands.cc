// The commands that run other programs: an interactive shell, one command
// line on the terminal, and a command's output into a buffer.
#include "core/commands.hh"
#include "core/editor.hh"
#include "display/message_line.hh"
#include "input/prompt.hh"
#include "core/argument_source.hh"
#include "platform/platform.hh"
#include "process/child_output.hh"
#include "process/child_run.hh"
#include "process/pipe_command.hh"
#include "process/process_messages.hh"
#include "text/buffer_list.hh"
#include "macro/macro_state.hh"

namespace jo {
namespace {

constexpr int kCommandLength = 1024;

// The command line: typed, or with bit 0x100 the first line of a named buffer.
int fetchCommand(Editor& ed, const char* prompt, int n, std::string& command) {
  if (!(n & 0x100)) return fetchArgument(ed, prompt, 0, command, kCommandLength);
  std::string name;
  int r = fetchArgument(ed, prompt, MLI_BUFFER, name, kCommandLength);
  if (r <= 0) return r;
  Buffer* bp = findBuffer(ed, name, 0);
  if (!bp) return mlWrite(ed, ML_ERROR, msg::kNoSuchBuffer, name.c_str());
  Line* first = bp->firstLine();
  // When the first line is the ring's head the buffer holds no lines, so the command is empty;
  // that still counts as fetched and returns 1.
  command = first == bp->head ? std::string() : std::string(first->text(), first->length);
  return 1;
}

}  // namespace

namespace cmd {

int shell(Editor& ed, int, int) {
  std::string sh = ed.platform.getEnv("SHELL").value_or("");
  // value_or("") above folds an unset SHELL and an empty one into the same case.
  if (sh.empty()) sh = "/bin/sh";
  ProcessSpec spec;
  spec.argv = {sh};
  spec.dir = commandDirectory(ed);
  ChildOutcome run = runOnTerminal(ed, spec);
  // started has to be tested before run.status.value() is read; a child that never ran is reported
  // by its error text instead.
  if (!run.started) return mlWrite(ed, ML_ERROR, msg::kCannotRun, sh.c_str(), run.error.c_str());
  ed.macro.result = std::to_string(run.status.value());
  return 1;
}

int shellCommand(Editor& ed, int, int n) {
  std::string command;
  int r = fetchCommand(ed, "System", n, command);
  if (r <= 0) return r;
  ChildOutcome run = runOnTerminal(ed, shellSpec(command, commandDirectory(ed)));
  if (!run.started) return mlWrite(ed, ML_ERROR, msg::kCannotRun, command.c_str(), run.error.c_str());
  // The child's status goes to the macro result, not to the return value: a command that ran and
  // failed still returns 1 here, and only one that could not be started is an error.
  ed.macro.result = std::to_string(run.status.value());
  reportChildEnd(ed, run.status, {});
  return 1;
}

int pipeShellCommand(Editor& ed, int, int n) {
  std::string command;
  int r = fetchCommand(ed, "Pipe", n, command);
  if (r <= 0) return r;
  std::string bufferName = "*command*";
  // Bit 1 of n keeps "*command*" without asking. It combines with the bit fetchCommand tests: n =
  // 0x101 takes the command from a buffer and still sends the output to "*command*".
  if (!(n & 1)) {
    r = fetchArgument(ed, "Buffer", MLI_BUFFER, bufferName, kCommandLength);
    if (r <= 0) return r < 0 ? r : 0;
  }
  return runPipeCommand(ed, command, commandDirectory(ed), bufferName, -1, 0);
}

}  // namespace cmd
}  // namespace jo
