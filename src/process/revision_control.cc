/*
 * Works out the command templates for one file by reading the user's rcs-* variables and filling
 * only the empty slots with RCS or git defaults. RCS is tested first, by an RCS directory or a
 * ",v" file beside the leaf; git is tried only when neither is there and rcs-file is unset. The
 * result then goes to revisionFileExists, which answers at once under git and otherwise expands
 * the file template and looks on disk.
 */
#include "process/revision_control.hh"

#include "core/editor.hh"
#include "macro/system_variables.hh"
#include "platform/platform.hh"

namespace jo {
namespace {

std::string var(Editor& ed, const char* name) { return getSystemVariable(ed, findSystemVariable(name)); }

bool exists(Editor& ed, const std::string& path) { return ed.platform.fileStatus().status(path, true).exists(); }

// A work tree has ".git" (a directory, or a file in a linked work tree) in
// its top directory.
bool insideGitTree(Editor& ed, std::string dir) {
  while (!dir.empty()) {
    if (exists(ed, dir + ".git")) return true;
    if (dir == "/") break;
    // dir must end in a slash. Starting at size() - 2 steps over it, so "/a/b/" shrinks to "/a/"
    // and then "/"; starting at the last character would find the same slash again and never end.
    size_t slash = dir.find_last_of('/', dir.size() - 2);
    if (slash == std::string::npos) break;
    dir.resize(slash + 1);
  }
  return false;
}

void fill(std::string& slot, const char* value) {
  if (slot.empty()) slot = value;
}

}  // namespace

RevisionCommands revisionCommands(Editor& ed, const std::string& dir, const std::string& leaf) {
  RevisionCommands rc{var(ed, "rcs-file"),    var(ed, "rcs-co-com"), var(ed, "rcs-cou-com"), var(ed, "rcs-ci-com"),
                      var(ed, "rcs-cif-com"), var(ed, "rcs-ue-com"), std::string(),          false};
  bool rcsDir = ed.platform.fileStatus().status(dir + "RCS", true).isDirectory();
  if (rcsDir || exists(ed, dir + leaf + ",v")) {
    fill(rc.file, rcsDir ? "RCS/%f,v" : "%f,v");
    fill(rc.co, "co %f");
    fill(rc.cou, "co -l %f");
    fill(rc.ci, "ci -u -m%m %f");
    fill(rc.cif, "ci -i -u -t-%m %f");
    fill(rc.ue, "rcs -u %f && co -f -u %f");
    // No user variable feeds diff, so it is assigned outright, and stays empty when neither system
    // is found.
    rc.diff = "rcsdiff -u %f";
  } else if (rc.file.empty() && insideGitTree(ed, dir)) {
    rc.git = true;
    // git keeps no lock: checking out for editing is making it writable,
    // and the first check-in is any other one.
    fill(rc.co, "git checkout -- %f");
    fill(rc.cou, "chmod u+w -- %f");
    fill(rc.ci, "git add -- %f && git commit -q -m %m -- %f");
    fill(rc.cif, "git add -- %f && git commit -q -m %m -- %f");
    fill(rc.ue, "git checkout -- %f");
    rc.diff = "git diff -- %f";
  }
  return rc;
}

bool revisionFileExists(Editor& ed, const RevisionCommands& rc, const std::string& dir, const std::string& leaf) {
  if (rc.git) return true;
  if (rc.file.empty()) return false;
  std::string p;
  for (size_t i = 0; i < rc.file.size(); ++i) {
    // Only "%f" is expanded: "RCS/%f,v" with leaf "a.c" gives "RCS/a.c,v", while any other "%" is
    // copied as it stands.
    if (rc.file[i] == '%' && i + 1 < rc.file.size() && rc.file[i + 1] == 'f') {
      p += leaf;
      ++i;
    } else {
      p += rc.file[i];
    }
  }
  return exists(ed, dir + p);
}

}  // namespace jo
