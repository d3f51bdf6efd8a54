// file-op: delete, move, copy, make a directory, change permissions.
#include <sys/stat.h>
#include <unistd.h>

#include "core/argument_source.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "display/message_line.hh"
#include "file/file_io.hh"
#include "file/file_names.hh"
#include "file/side_files.hh"
#include "input/prompt.hh"
#include "macro/macro_exec.hh"
#include "macro/variables.hh"
#include "platform/platform.hh"

namespace jo {
namespace {

// Carries out one file operation per call, chosen by the bits of the numeric argument. The low
// bits say how careful to be, the high bits which operation to do, and fileOp tests them in the
// order delete, move or copy, make directory, chmod, so the first one set wins. The check
// functions return 1 to go on or a failure code, which failWith puts into $result before the
// command returns 0.
constexpr int OP_ASK = 0x01, OP_BACKUP = 0x02, OP_REFUSE = 0x04;
constexpr int OP_DELETE = 0x20, OP_MOVE = 0x40, OP_COPY = 0x80, OP_MKDIR = 0x100, OP_CHMOD = 0x200;

// The code becomes a single digit, so it has to lie between 0 and 9. Successful paths in fileOp
// return 1 without setting $result here.
int failWith(Editor& ed, int code) {
  setVariable(ed, "$result", std::string(1, static_cast<char>('0' + code)));
  return 0;
}

// 1 to go on, else the failure code.
int readOnlyCheck(Editor& ed, const std::string& name, int n, const char* verb) {
  if (!(n & OP_ASK) || isFtpName(name)) return 1;
  FileStat fs;
  FileKind k = statFile(ed, name, 0, &fs);
  if (k == FK_REGULAR && !fs.readOnly) return 1;
  if (k == FK_DIRECTORY) return 1;
  if (n & OP_REFUSE) {
    mlWrite(ed, ML_ERROR, "[Aborted]");
    return 8;
  }
  int r = ml_yes_no(ed, name + " is read only, " + verb);
  if (r <= 0) {
    mlWrite(ed, ML_ERROR, "[Aborted]");
    // An aborted question gives code 0, as an aborted name prompt does, while a plain "no" gives
    // 8.
    return r < 0 ? 0 : 8;
  }
  return 1;
}

// The destination checks of a move or copy; 1 to go on, else the code.
int destinationChecks(Editor& ed, const std::string& from, std::string& to, int n) {
  FileStat fs;
  FileKind k = statFile(ed, to, 0, &fs);
  // Copying "/a/x.c" to the directory "/b" makes the target "/b/x.c". It is looked up again
  // because a file may already be there, and since to is a reference the caller goes on with the
  // longer name.
  if (k == FK_DIRECTORY) {
    if (to.back() != '/') to += '/';
    std::string leaf(lastNameComponent(from));
    if (!leaf.empty() && leaf.back() == '/') leaf.pop_back();
    to += leaf;
    k = statFile(ed, to, 0, &fs);
  }
  if (k != FK_REGULAR && k != FK_MISSING) return 6;
  if (k == FK_REGULAR && (n & OP_ASK)) {
    if ((n & OP_REFUSE) || ml_yes_no(ed, to + " already exists, overwrite") <= 0) return 6;
    if (fs.readOnly && ml_yes_no(ed, to + " is read only, overwrite") <= 0) return 6;
  }
  if (n & OP_ASK)
    for (Buffer* b = ed.buffers; b; b = b->next)
      if (b->fileName == to && ml_yes_no(ed, mlFormat("Buffer %s is the same file, overwrite", b->name.c_str())) <= 0)
        return 6;
  return 1;
}

}  // namespace

namespace cmd {

int fileOp(Editor& ed, int f, int n) {
  // Without an argument no operation bit is left, so control falls through to the message at the
  // end.
  if (!f) n = 0;
  std::string from, to;
  if (n & OP_DELETE) {
    if (promptFileName(ed, "Delete file", from) <= 0) return failWith(ed, 0);
    if (isHttpName(from)) {
      mlWrite(ed, ML_ERROR, "[Cannot delete %s]", from.c_str());
      return failWith(ed, 1);
    }
    int c = readOnlyCheck(ed, from, n, "delete");
    if (c != 1) return failWith(ed, c);
    // Deleting a name that is not there counts as success. The link itself is looked up, so a link
    // whose target is gone is still deleted.
    if (!ed.platform.fileStatus().status(from, false).exists()) return 1;
    if (n & OP_BACKUP) {
      std::string bak;
      makeSideName(ed, bak, from, '~');
      if (foreignSideFile(ed, bak)) return failWith(ed, 5);
      // With a backup wanted, the delete is a rename to the "~" name. The comma expression marks
      // the file list stale and then yields 1.
      return ::rename(from.c_str(), bak.c_str()) == 0 ? (markFileListStale(ed), 1) : failWith(ed, 5);
    }
    return copyFile(ed, from, nullptr, WF_DELETE, -1) > 0 ? (markFileListStale(ed), 1) : failWith(ed, 5);
  }
  if (n & (OP_MOVE | OP_COPY)) {
    bool move = n & OP_MOVE;
    if (promptFileName(ed, move ? "Move file" : "Copy file", from) <= 0) return failWith(ed, 0);
    if (promptFileName(ed, "To", to) <= 0) return failWith(ed, 0);
    FileKind k = statFile(ed, from, 0, nullptr);
    if (k != FK_REGULAR) return failWith(ed, 2);
    int c = destinationChecks(ed, from, to, n);
    if (c != 1) return failWith(ed, c);
    unsigned flags = (move ? WF_DELETE : 0) | ((n & OP_BACKUP) ? WF_BACKUP : 0);
    int r = copyFile(ed, from, &to, flags, -1);
    if (r > 0) return 1;
    // The copy's own failures -2, -3 and -5 become codes 2, 3 and 5; other failures are reported
    // as 1.
    return failWith(ed, r == -2 ? 2 : r == -3 ? 3 : r == -5 ? 5 : 1);
  }
  if (n & OP_MKDIR) {
    if (promptFileName(ed, "Create dir", from) <= 0) return failWith(ed, 0);
    if (statFile(ed, from, 0, nullptr) != FK_MISSING) {
      mlWrite(ed, ML_ERROR | ML_NOTMACRO, "[%s already exists]", from.c_str());
      return failWith(ed, 7);
    }
    while (from.size() > 1 && from.back() == '/') from.pop_back();
    return copyFile(ed, from, nullptr, WF_MKDIR, -1) > 0 ? 1 : failWith(ed, 4);
  }
  if (n & OP_CHMOD) {
    if (promptFileName(ed, "Chmod", from) <= 0) return failWith(ed, 0);
    std::string mode;
    if (fetchArgument(ed, "To", 0, mode, 32) <= 0) return failWith(ed, 0);
    FileKind k = statFile(ed, from, 0, nullptr);
    if (k != FK_REGULAR && k != FK_DIRECTORY) {
      mlWrite(ed, ML_ERROR | ML_NOTMACRO, "[%s not a file or directory]", from.c_str());
      return failWith(ed, 6);
    }
    // The mask keeps the permission, set-id and sticky bits and drops whatever else the number
    // holds.
    if (::chmod(from.c_str(), static_cast<mode_t>(parseMacroInt(mode)) & 07777) != 0) return failWith(ed, 1);
    return 1;
  }
  return mlWrite(ed, ML_ERROR, "[No operation set]");
}

}  // namespace cmd
}  // namespace jo
