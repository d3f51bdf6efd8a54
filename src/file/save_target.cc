// A save follows the name to the file it leads to; when that is no longer
// the file that was read, the user decides in plain words.
#include "file/save_target.hh"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>

#include "core/editor.hh"
#include "display/message_line.hh"
#include "file/file_io.hh"
#include "file/file_names.hh"
#include "input/prompt.hh"
#include "platform/platform.hh"

namespace jo {
namespace {

// The link's end as an absolute name where it resolves, else its text.
std::string shownTarget(const std::string& target) {
  char buf[PATH_MAX];
  if (::realpath(target.c_str(), buf)) return buf;
  return target;
}

}  // namespace

int confirmSaveTarget(Editor& ed, Buffer& bp, const std::string& name) {
  FileStatus& files = ed.platform.fileStatus();
  FileInfo lst = files.status(name, false);
  if (!lst.isLink()) return 1;
  std::string target;
  // A loop is reported by the write itself.
  if (resolveLinks(ed, name, target) != 0) return 1;
  bool becameLink = name == bp.fileName && !bp.fileNameWasLink;
  FileInfo dir = files.status(name.substr(0, name.rfind('/') + 1), true);
  bool planted = lst.uid != files.userId() && (dir.mode & S_ISVTX) && (dir.mode & S_IWOTH);
  if (!becameLink && !planted) return 1;
  std::string leaf(lastNameComponent(name));
  std::string question = leaf + (becameLink ? " is now a symbolic link to " : " is another user's symbolic link to ") +
                         shownTarget(target) + "; write through it";
  if (ml_yes_no(ed, question) > 0) {
    bp.fileNameWasLink = true;  // the write may follow it now
    return 1;
  }
  return mlWrite(ed, ML_ERROR, "[Aborted]");
}

}  // namespace jo
