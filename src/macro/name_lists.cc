// Building and reading the name lists.
#include "macro/name_lists.hh"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "core/command_table.hh"
#include "core/editor.hh"
#include "macro/macro_state.hh"
#include "macro/system_variables.hh"
#include "macro/variables.hh"
#include "platform/platform.hh"
#include "search/buffer_search.hh"
#include "search/search_state.hh"

namespace jo {
namespace {

// Leaves ( ) | { } bare on purpose: in the editor's syntax those are literal as they stand and
// become operators when a backslash precedes them. So "a.b(1)" becomes "a\.b(1)".
std::string regexQuote(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (std::string_view(".*[]\\^$+?").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

// Where a $file-names value splits into directory and pattern.
size_t patternStart(std::string_view v) {
  // The first '[' or one of \( \< \| marks where the expression surely begins; a slash after it
  // belongs to the pattern and must not split the value.
  size_t limit = v.size();
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '[' || (v[i] == '\\' && i + 1 < v.size() && (v[i + 1] == '(' || v[i + 1] == '<' || v[i + 1] == '|'))) {
      limit = i;
      break;
    }
  }
  // "/usr/lib/a.*" cuts at 9, giving "/usr/lib/" and "a.*"; without a separator the cut is 0 and
  // the directory part is empty.
  size_t cut = 0;
  for (size_t i = 0; i < limit; ++i)
    if (v[i] == '/' || (v[i] == ':' && !(i + 1 < v.size() && v[i + 1] == '/'))) cut = i + 1;
  return cut;
}

// Names are glued straight onto dir for stat, so dir must be empty or end in a slash. A directory
// that cannot be opened gives an empty list. ".." is kept, and a link to a directory gets the
// slash too, because stat follows links.
std::vector<std::string> listDirectory(const std::string& dir) {
  std::vector<std::string> out;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return out;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name == ".") continue;
    struct stat st;
    if (stat((dir + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) name += '/';
    out.push_back(name);
  }
  closedir(d);
  // readdir promises no order, so the names are sorted here, with the slash of directories already
  // counted in.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

// The matches are collected now, so later reads do not notice buffers or files that come and go.
// An empty value switches the list off.
int writeNameList(Editor& ed, NameListKind kind, std::string_view value) {
  NameList& nl = ed.macro.nameLists[static_cast<int>(kind)];
  nl.entries.clear();
  nl.index = 0;
  nl.hasPattern = !value.empty();
  if (!nl.hasPattern) return 1;
  std::string pattern(value);
  std::vector<std::string> all;
  switch (kind) {
    case NameListKind::Buffers:
      for (Buffer* bp = ed.buffers; bp; bp = bp->next) all.push_back(bp->name);
      break;
    case NameListKind::Commands:
      for (CommandEntry* e = ed.commands.first(); e; e = e->next) all.push_back(e->name);
      break;
    case NameListKind::Modes:
      for (const auto& m : kModes) all.emplace_back(m.name);
      break;
    case NameListKind::Variables:
      for (int i = 0; i < systemVariableCount(); ++i) all.push_back("$" + std::string(systemVariableName(i)));
      for (VariableNode* v = ed.macro.globals; v; v = v->next) all.push_back("%" + v->name);
      if (Buffer* bp = ed.curBuffer())
        for (VariableNode* v = bp->variables; v; v = v->next) all.push_back(":" + v->name);
      break;
    case NameListKind::Files: {
      // The expression is tested against bare names; the directory goes to $result so that a macro
      // can join the two again.
      size_t cut = patternStart(value);
      std::string dir(value.substr(0, cut));
      pattern = std::string(value.substr(cut));
      if (dir.empty() || dir[0] != '/') {
        std::string base;
        if (Buffer* bp = ed.curBuffer(); bp && bp->hasFile()) base = bp->fileName.substr(0, bp->fileName.rfind('/') + 1);
        else if (auto cwd = ed.platform.currentDir()) base = *cwd;
        if (!base.empty() && base.back() != '/') base += '/';
        dir = base + dir;
      }
      ed.macro.result = dir;
      all = listDirectory(dir);
      break;
    }
  }
  // The scratch record, so that listing names leaves @s0-@s9 alone.
  RegexPattern& rp = ed.search.scratch;
  RegexEnv env = searchEnv(ed);
  if (compilePattern(rp, pattern, true, env) != 0) {
    // Not a valid expression: take it as plain text.
    pattern = regexQuote(pattern);
    if (compilePattern(rp, pattern, true, env) != 0) return 1;
  }
  // Moving a matching name out is fine because all is local and dropped on return.
  for (auto& name : all) {
    int len = static_cast<int>(name.size());
    if (matchPattern(rp, name.data(), len, 0, 0, RXM_WHOLE | RXM_BUF_START | RXM_BUF_END, env) > 0)
      nl.entries.push_back(std::move(name));
  }
  return 1;
}

// Each read uses up one entry. The abort value means no pattern was written, an empty string means
// the list is used up, so a loop can tell the two apart.
std::string readNameList(Editor& ed, NameListKind kind) {
  NameList& nl = ed.macro.nameLists[static_cast<int>(kind)];
  if (!nl.hasPattern) return std::string(kAbort);
  if (nl.index >= nl.entries.size()) return "";
  return nl.entries[nl.index++];
}

}  // namespace jo
