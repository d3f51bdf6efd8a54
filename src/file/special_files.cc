// Files that are not plain files: what they are called in messages.
#include "file/special_files.hh"

#include <sys/stat.h>

#include <string>

#include "display/message_line.hh"

namespace jo {

// Puts a file's mode bits into words and reports through mlWrite that the file cannot be edited,
// returning mlWrite's result. The overload without a mode finds it with stat, which follows links,
// and hands over to the other.
const char* specialFileKind(mode_t mode) {
  if (S_ISREG(mode) || S_ISDIR(mode)) return nullptr;
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  return "an unknown kind of file";
}

int refuseSpecialFile(Editor& ed, std::string_view name, mode_t mode) {
  const char* kind = specialFileKind(mode);
  std::string n(name);
  return mlWrite(ed, ML_ERROR, "[%s is %s, not a file]", n.c_str(), kind ? kind : "an unknown kind of file");
}

int refuseSpecialFile(Editor& ed, std::string_view name) {
  struct stat st {};
  std::string n(name);
  // A failed stat leaves mode 0, which passes none of the S_IS tests, so the message says "an
  // unknown kind of file".
  mode_t mode = ::stat(n.c_str(), &st) == 0 ? st.st_mode : 0;
  return refuseSpecialFile(ed, name, mode);
}

}  // namespace jo
