// Which revision-control commands a file's directory takes: the user's
// settings, with any left unset filled in for RCS or git, whichever the
// directory uses.
#pragma once

#include <string>

namespace jo {

struct Editor;

struct RevisionCommands {
  std::string file;  // the revision file, relative to the directory, %f the name
  std::string co, cou, ci, cif, ue, diff;
  bool git = false;  // inside a git work tree: every file counts as under control
};

RevisionCommands revisionCommands(Editor& ed, const std::string& dir, const std::string& leaf);
// Whether the revision file of leaf in dir exists (always, under git).
bool revisionFileExists(Editor& ed, const RevisionCommands& rc, const std::string& dir, const std::string& leaf);

}  // namespace jo
