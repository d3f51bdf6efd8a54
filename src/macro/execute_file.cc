// Macro files: lookup, reading and running.
#include "macro/execute_file.hh"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "core/editor.hh"
#include "core/version.hh"
#include "display/message_line.hh"
#include "macro/macro_exec.hh"
#include "platform/platform.hh"

namespace jo {
namespace {

std::string withSlash(std::string d) {
  if (!d.empty() && d.back() != '/') d += '/';
  return d;
}

std::string programDir(Editor& ed) {
  std::string prog = ed.start.programPath;
  if (prog.find('/') == std::string::npos) {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    prog.assign(buf, static_cast<size_t>(n));
  }
  std::string dir = prog.substr(0, prog.rfind('/') + 1);
  if (!dir.empty() && dir[0] != '/') dir = withSlash(ed.platform.currentDir().value_or("/")) + dir;
  return dir;
}

bool readable(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), R_OK) == 0;
}

// Replace with the files subsystem's findFileOnPath when it lands: same rule.
std::string findMacroFile(Editor& ed, const std::string& name, bool pathOnly) {
  if (!pathOnly) {
    std::string full = name[0] == '/' ? name : withSlash(ed.platform.currentDir().value_or("/")) + name;
    if (readable(full)) return full;
  }
  if (name[0] == '/') return "";
  if (ed.settings.searchPath.empty()) ed.settings.searchPath = defaultSearchPath(ed);
  const std::string& path = ed.settings.searchPath;
  size_t p = 0;
  while (p <= path.size()) {
    size_t e = path.find(':', p);
    if (e == std::string::npos) e = path.size();
    std::string dir = path.substr(p, e - p);
    if (!dir.empty() && readable(withSlash(dir) + name)) return withSlash(dir) + name;
    p = e + 1;
  }
  return "";
}

}  // namespace

std::string defaultSearchPath(Editor& ed) {
  if (auto jp = ed.platform.getEnv("JOPATH"); jp && !jp->empty()) return *jp;
  std::vector<std::string> dirs;
  std::string user = ed.settings.userPath;
  if (user.empty()) user = ed.platform.getEnv("JOUSERPATH").value_or("");
  if (user.empty()) {
    std::string home = ed.platform.getEnv("HOME").value_or("");
    if (!home.empty()) user = withSlash(home) + ".jotter/";
  }
  if (!user.empty()) dirs.push_back(user);
  std::string prog = programDir(ed);
  if (!prog.empty()) {
    dirs.push_back(prog + "../share/jotter/macros");
    dirs.push_back(prog);
    dirs.push_back(prog + "macros");
    dirs.push_back(prog + "../macros");
  }
  std::string out;
  for (const auto& d : dirs) {
    if (!out.empty()) out += ':';
    out += d;
  }
  return out;
}

int runMacroFile(Editor& ed, std::string_view nameIn, int f, int n, bool pathOnly) {
  std::string given(nameIn.empty() ? kProgramName : nameIn);
  std::string name = given;
  if (nameIn.empty()) pathOnly = true;
  if (name.size() < 4 || name.compare(name.size() - 4, 4, ".jmf") != 0) name += ".jmf";
  std::string path = findMacroFile(ed, name, pathOnly);
  std::ifstream in;
  if (!path.empty()) in.open(path, std::ios::binary);
  if (path.empty() || !in) return mlWrite(ed, ML_ERROR, "[Failed to load file %s]", given.c_str());
  Line* head = lineAllocHead();
  if (!head) return 0;
  head->flags = 0;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!appendLine(head, line)) {
      freeRing(head);
      return mlWrite(ed, ML_ERROR, "[Failed to load file %s]", given.c_str());
    }
  }
  ed.macro.lastErrorText.clear();
  VariableNode* vars = nullptr;
  uint32_t count = 0;
  int r = runBody(ed, head, VariableList{&vars, &count}, path, f, n);
  if (r <= 0 && !ed.macro.lastErrorText.empty())
    mlWrite(ed, ML_ERROR, "[%s:: %s executing %s, line %d]", ed.macro.lastErrorText.c_str(), "Error", path.c_str(),
            ed.macro.lastErrorLine);
  while (vars) {
    VariableNode* nx = vars->next;
    ed.macro.nodes.erase(vars);
    delete vars;
    vars = nx;
  }
  freeRing(head);
  return r;
}

int executeMacroFile(Editor& ed, std::string_view name, int f, int n) {
  // The default start-up file is one the editor loads on its own.
  bool own = name.empty() || name == kProgramName;
  return runMacroFile(ed, name, f, n, own);
}

}  // namespace jo
