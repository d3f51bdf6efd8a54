// rcs-file: the user's revision-control commands on the current file, run in
// its directory with the output in *rcs*, then the file read again.
#include "core/argument_source.hh"
#include "core/build_options.hh"
#include "core/commands.hh"
#include "core/dot_motion.hh"
#include "core/editor.hh"
#include "core/loop.hh"
#include "display/message_line.hh"
#include "file/file_names.hh"
#include "file/file_read.hh"
#include "input/prompt.hh"
#include "macro/system_variables.hh"
#include "platform/platform.hh"
#include "process/buffer_output.hh"
#include "process/pipe_command.hh"
#include "process/revision_control.hh"
#include "process/shell_quote.hh"

namespace jo {
namespace {

constexpr size_t kMaxCommand = 1024;

// %f: the file's last name component and %m: a message asked for, each
// quoted as one word; -1 when the message is aborted, 0 when too long.
int expand(Editor& ed, const std::string& com, const std::string& leaf, std::string& out) {
  // A name starting with "-" would still be read as an option.
  std::string name = leaf[0] == '-' ? "./" + leaf : leaf;
  for (size_t i = 0; i < com.size(); ++i) {
    if (com[i] == '%' && i + 1 < com.size() && (com[i + 1] == 'f' || com[i + 1] == 'm')) {
      if (com[++i] == 'f') {
        out += shellQuote(name);
      } else {
        std::string m;
        if (fetchArgument(ed, "Enter message", 0, m, 1024) < 0) return -1;
        out += shellQuote(m);
      }
    } else {
      out += com[i];
    }
  }
  if (out.size() > kMaxCommand) return mlWrite(ed, ML_ERROR, "[command to long]");
  return 1;
}

}  // namespace

bool checkOutMissingFile(Editor& ed, const std::string& name) {
  if constexpr (!kHasRcs) return false;
  std::string dir = directoryOfName(ed, name);
  std::string leaf(lastNameComponent(name));
  if (dir.empty() || leaf.empty()) return false;
  RevisionCommands rc = revisionCommands(ed, dir, leaf);
  // Under git a missing file may simply be new: only a revision file says so.
  if (rc.git || rc.co.empty() || !revisionFileExists(ed, rc, dir, leaf)) return false;
  std::string line;
  if (expand(ed, rc.co, leaf, line) <= 0) return false;
  runPipeCommand(ed, line, dir, "*rcs*", -1, PIPE_HIDDEN);
  return ed.platform.fileStatus().status(name, true).exists();
}

namespace cmd {

int rcsFile(Editor& ed, int, int n) {
  Buffer& bp = *ed.curBuffer();
  // A command's output buffer is named after its directory: no file to check in.
  if (!bp.hasFile() || bp.fileName.back() == '/') return mlWrite(ed, ML_ERROR, "No file name!");
  std::string dir = directoryOfName(ed, bp.fileName);
  std::string leaf(lastNameComponent(bp.fileName));
  RevisionCommands rc = revisionCommands(ed, dir, leaf);
  bool revExists = revisionFileExists(ed, rc, dir, leaf);
  std::string com;
  if (n == 0) {
    // Only shows the changes: the buffer is left as it is.
    if (rc.diff.empty() || !revExists) return mlWrite(ed, ML_ERROR, "[rcs file not found]");
    std::string line;
    int r = expand(ed, rc.diff, leaf, line);
    return r <= 0 ? r : runPipeCommand(ed, line, dir, "*rcs*", -1, 0);
  }
  if (!bp.hasMode(Mode::View)) {
    if (n < 0) {
      if (!revExists) return mlWrite(ed, ML_ERROR, "[rcs file not found - cannot unedit]");
      com = rc.ue;
    } else {
      com = revExists ? rc.ci : rc.cif;
      if (com.empty()) return mlWrite(ed, ML_ERROR, "[rcs ci or cif command not set]");
      if (bp.hasMode(Mode::Edit)) {
        int id = ed.commands.find("save-buffer");
        if (id < 0 || executeCommand(ed, id, 1, 1) <= 0) return 0;
      }
    }
  } else {
    if (n < 0) return 1;
    if (!revExists) {
      // Nothing to check out: the file just becomes editable.
      bp.fileMode |= 0200;
      bp.modes.clear(Mode::View);
      forEachWindow(ed, [&](Window& w) {
        if (w.buffer == &bp) w.updateFlags |= UPD_MODE;
      });
      return 1;
    }
    com = rc.cou;
    if (com.empty()) return mlWrite(ed, ML_ERROR, "[rcs cou command not set]");
  }
  std::string line;
  int r = expand(ed, com, leaf, line);
  if (r <= 0) return r;
  Window* w = ed.curWindow();
  int32_t lineNo = w->dotLineNo;
  int col = w->dotOffset;
  if (runPipeCommand(ed, line, dir, "*rcs*", -1, PIPE_HIDDEN) <= 0) return 0;
  // The file as the command left it, at the same place as far as it goes.
  emptyBufferLines(ed, bp);
  bp.modes.clear(Mode::Edit);
  bp.state |= BUF_FROM_FILE;
  readFileIntoBuffer(ed, bp, bp.fileName);
  gotoLineNumber(*w, lineNo);
  w->dotOffset = static_cast<uint16_t>(col > w->dotLine->length ? w->dotLine->length : col);
  return 1;
}

}  // namespace cmd
}  // namespace jo
