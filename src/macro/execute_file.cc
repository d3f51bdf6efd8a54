// Macro files: lookup, reading and running.
#include "macro/execute_file.hh"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "core/editor.hh"
#include "core/file_service.hh"
#include "core/version.hh"
#include "display/message_line.hh"
#include "macro/line_tokens.hh"
#include "macro/macro_exec.hh"
#include "macro/macro_state.hh"
#include "macro/variables.hh"

namespace jo {
namespace {

// A directory or an unreadable file counts as not found.
bool isReadableFile(const std::string& path) {
  // stat follows links, so a link to a regular file is accepted.
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), R_OK) == 0;
}

}  // namespace

// Reads the whole file into a line ring before any of it runs, then runs that ring as a macro body
// with its own variable list. The result is that of the body.
int runMacroFile(Editor& ed, std::string_view nameIn, int f, int n, bool pathOnly) {
  std::string given(nameIn.empty() ? kProgramName : nameIn);
  std::string name = given;
  if (nameIn.empty()) pathOnly = true;
  std::string path;
  unsigned where = pathOnly ? FOP_SEARCH_PATH : FOP_AS_GIVEN | FOP_SEARCH_PATH;
  // A file that is missing or unreadable leaves the path empty, so both cases share the error
  // below.
  if (!findFileOnPath(ed, name, ".jmf", where, path) || !isReadableFile(path)) path.clear();
  std::ifstream in;
  if (!path.empty()) in.open(path, std::ios::binary);
  if (path.empty() || !in) return mlWrite(ed, ML_ERROR, "[Failed to load file %s]", given.c_str());
  Line* head = lineAllocHead();
  if (!head) return 0;
  head->flags = 0;
  std::string line;
  while (std::getline(in, line)) {
    // Lines ending in CR LF lose the CR here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!appendLine(head, line)) {
      freeRing(head);
      return mlWrite(ed, ML_ERROR, "[Failed to load file %s]", given.c_str());
    }
  }
  // Cleared so that an error text found after the run belongs to this file.
  ed.macro.lastErrorText.clear();
  VariableNode* vars = nullptr;
  uint32_t count = 0;
  // A counter, not a flag, because one such file can run another.
  if (pathOnly) ++ed.macro.ownFiles;
  int r = runBody(ed, head, VariableList{&vars, &count}, path, f, n, std::make_shared<BodyTokens>(true));
  if (pathOnly) --ed.macro.ownFiles;
  if (r <= 0 && !ed.macro.lastErrorText.empty())
    mlWrite(ed, ML_ERROR, "[%s:: %s executing %s, line %d]", ed.macro.lastErrorText.c_str(), "Error", path.c_str(),
            ed.macro.lastErrorLine);
  // The list lives in this function's locals, so it must be freed before they go.
  freeVariableList(ed, VariableList{&vars, &count});
  freeRing(head);
  return r;
}

int executeMacroFile(Editor& ed, std::string_view name, int f, int n) {
  // The default start-up file is one the editor loads on its own.
  bool own = name.empty() || name == kProgramName;
  return runMacroFile(ed, name, f, n, own);
}

int runOwnMacroFile(Editor& ed, std::string_view name, int f, int n) { return runMacroFile(ed, name, f, n, true); }

}  // namespace jo
