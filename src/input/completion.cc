// Candidate lists: buffers, commands, files, variables and caller lists.
#include "input/completion.hh"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/editor.hh"
#include "display/display_state.hh"
#include "platform/platform.hh"

namespace jo {
namespace {

// Builds the list a prompt completes against and tests file names against the ignore list.
// completionCandidates picks one source by the prompt's flags and sorts what it gets. For files it
// goes through fileCandidates, which reads a single directory after expandHome has replaced a
// leading "~" or "~/" with the home directory; a form such as "~name" stays as typed.
std::string expandHome(const Editor& ed, std::string_view path) {
  if (path.size() >= 1 && path[0] == '~' && (path.size() == 1 || path[1] == '/')) {
    std::string home = ed.settings.home;
    if (home.empty()) home = ed.platform.getEnv("HOME").value_or("/");
    if (!home.empty() && home.back() == '/') home.pop_back();
    return home + std::string(path.substr(1));
  }
  return std::string(path);
}

void fileCandidates(Editor& ed, std::string_view answer, std::vector<std::string>& out) {
  size_t slash = answer.rfind('/');
  // With "~/src/ma" typed, shownDir is "~/src/" and starts each candidate, so the candidates
  // extend the text as typed, while dir holds the expanded path that is read.
  std::string shownDir = slash == std::string_view::npos ? "" : std::string(answer.substr(0, slash + 1));
  std::string dir = expandHome(ed, shownDir);
  if (dir.empty() || dir[0] != '/') dir = ed.platform.currentDir().value_or("/") + dir;
  if (dir.back() != '/') dir += '/';
  std::error_code ec;
  // With an error code instead of exceptions, an unreadable directory adds nothing and an error
  // midway keeps the names gathered so far.
  for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    // A separate code, so that a failed type query costs one name its slash and does not end the
    // loop.
    std::error_code ec2;
    if (it->is_directory(ec2)) name += '/';
    out.push_back(shownDir + name);
  }
}

}  // namespace

bool fileIgnored(const Editor& ed, std::string_view name) {
  const std::string& list = ed.display.fileIgnore;
  size_t i = 0;
  while (i < list.size()) {
    size_t end = list.find(' ', i);
    if (end == std::string::npos) end = list.size();
    std::string_view ending(list.data() + i, end - i);
    // Two blanks in a row give an empty ending, which would match every name if it were not
    // skipped.
    if (!ending.empty() && name.size() >= ending.size() && name.substr(name.size() - ending.size()) == ending)
      return true;
    i = end + 1;
  }
  return false;
}

std::vector<std::string> completionCandidates(Editor& ed, unsigned flags, std::string_view answer,
                                              const std::vector<std::string>* callerList, bool& hasList) {
  std::vector<std::string> out;
  hasList = true;
  if (flags & 0x01) {
    for (Buffer* bp = ed.buffers; bp; bp = bp->next)
      if (!bp->hasMode(Mode::Hide)) out.push_back(bp->name);
  } else if (flags & 0x02) {
    for (CommandEntry* e = ed.commands.first(); e; e = e->next) out.push_back(e->name);
  } else if (flags & 0x04) {
    fileCandidates(ed, answer, out);
  } else if (flags & 0x10) {
    if (ed.display.variableNames) out = ed.display.variableNames(ed);
  } else if ((flags & 0x20) && callerList) {
    out = *callerList;
  } else {
    hasList = false;
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace jo
