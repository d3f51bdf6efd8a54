// File hooks: which macro configures a buffer, by the text it starts with or
// by the ending of its name.
#include "file/file_hooks.hh"

#include <cctype>

#include "core/argument_source.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "core/file_service.hh"
#include "core/macro_service.hh"
#include "core/message_writer.hh"
#include "core/out_of_memory.hh"
#include "file/file_state.hh"
#include "text/buffer_list.hh"

namespace jo {

// Searches pattern in lines [from, from + maxLines) of bp, stopping at the
// head line: 1 with the matched text, 0 without a match, -1 when the pattern
// does not compile. Lives with the regular expression engine.
int searchLinesForRegex(Editor& ed, Buffer& bp, Line* from, int maxLines, std::string_view pattern,
                        bool ignoreCase, std::string& matched);

namespace {

// The position of a name here is also its index in defaultHookMissing, so the two must keep the
// same order and size.
constexpr const char* kDefaultHooks[3] = {"fhook-default", "fhook-binary", "fhook-rbin"};

int defaultHookIndex(std::string_view name) {
  for (int i = 0; i < 3; ++i)
    if (name == kDefaultHooks[i]) return i;
  return -1;
}

bool isBlankLine(const Line* lp) {
  for (int i = 0; i < lp->length; ++i)
    if (!std::isspace(lp->uat(i))) return false;
  return true;
}

bool endsWith(std::string_view s, std::string_view tail) { return s.size() >= tail.size() && s.ends_with(tail); }

}  // namespace

// Cuts a copy of the name in two steps, first the "<n>" ending, then one backup ending: "a.c<2>",
// "a.c~" and "a.c.~12~" all become "a.c".
std::string trimmedHookName(const Buffer& bp) {
  std::string n = bp.name;
  if (bp.hasFile()) {
    std::string base(lastNameComponent(bp.fileName));
    if (!base.empty() && base.back() == '/') base.pop_back();
    // Cut only when the name is the file's own name plus "<...>", so a file really called "a<b>"
    // keeps its ending.
    if (n.size() > base.size() + 1 && n.compare(0, base.size(), base) == 0 && n[base.size()] == '<' &&
        n.back() == '>')
      n.resize(base.size());
  }
  if (!n.empty() && n.back() == '~') {
    n.pop_back();
    if (!n.empty() && n.back() == '~') {
      n.pop_back();
      // Two closing tildes are gone by now; "a.c.~~~" has become "a.c.~" and loses the last two
      // characters as well.
      if (n.size() >= 3 && endsWith(n, ".~")) n.resize(n.size() - 2);
    } else if (!n.empty() && std::isdigit(static_cast<unsigned char>(n.back()))) {
      // A numbered backup: name.~12~
      size_t i = n.size();
      while (i > 0 && std::isdigit(static_cast<unsigned char>(n[i - 1]))) --i;
      // For "a.c.~12" the digits start at i = 5, with ".~" just before them, and the cut leaves
      // "a.c". A name such as "file2" has no ".~" there and stays whole.
      if (i >= 2 && n[i - 1] == '~' && n[i - 2] == '.') n.resize(i - 2);
    }
  }
  return n;
}

void attachHook(Editor& ed, Buffer& bp, std::string_view name) {
  std::string hook(name);
  int missing = defaultHookIndex(hook);
  // A macro file is looked for only when the command is unknown and is not a default already known
  // to be missing. The name must be longer than the six characters cut off below, or no file name
  // would remain.
  if (ed.commands.find(hook) < 0 && !(missing >= 0 && ed.files.defaultHookMissing[missing]) && hook.size() > 6) {
    // Files found on their own are looked for along the search path only.
    std::string file;
    // "fhook-cpp" leads to the file "hkcpp.jmf".
    std::string leaf = "hk" + hook.substr(6);
    if (findFileOnPath(ed, leaf, ".jmf", FOP_SEARCH_PATH, file)) {
      executeMacroFile(ed, file, 0, 1);
    } else if (missing >= 0) {
      // Remembered without a message, so later buffers skip the search for this default.
      ++ed.files.defaultHookMissing[missing];
    } else {
      mlWrite(ed, 0, "Failed to find file [%s]", (leaf + ".jmf").c_str());
    }
  }
  // Looked up again, because the macro file just run may have defined the command.
  bp.fhook = ed.commands.find(hook);
  // Clears what an earlier hook choice left; chooseFileHook puts the matched text there after this
  // call.
  if (bp.fhook >= 0) setVariable(ed, "$result", "");
  // The related hooks differ in their first letter alone: "fhook-c" gives "bhook-c", "dhook-c" and
  // "ehook-c". A missing one does not stop the others from being attached.
  auto sibling = [&](char c) {
    std::string s = hook;
    if (s.empty()) return -1;
    s[0] = c;
    return ed.commands.find(s);
  };
  bp.bhook = sibling('b');
  bp.dhook = sibling('d');
  bp.ehook = sibling('e');
}

// Tries rules on the contents first, then the modes and the name rules, then the default, and runs
// the hook last, when all four are attached.
int chooseFileHook(Editor& ed, Buffer& bp) {
  bp.scheme = static_cast<uint16_t>(ed.settings.globalScheme * 8);
  bool attached = false;
  const auto& hooks = ed.files.hooks;
  if ((bp.state & BUF_FROM_FILE) && !bp.hasMode(Mode::Binary) && !bp.hasMode(Mode::Rbin) &&
      !bp.hasMode(Mode::Dir) && !hooks.empty()) {
    Line* first = bp.firstLine();
    while (first != bp.head && isBlankLine(first)) first = first->next;
    // Walked from the end, so the rule added last wins.
    for (auto it = hooks.rbegin(); it != hooks.rend() && !attached; ++it) {
      if (it->rule == 0) continue;
      std::string matched;
      // The size of the rule is the number of lines searched and a minus sign ignores case: -3
      // looks at three lines, counted from the first that is not blank.
      int lines = it->rule < 0 ? -it->rule : it->rule;
      if (searchLinesForRegex(ed, bp, first, lines, it->fileId, it->rule < 0, matched) != 1) continue;
      std::string name = it->hookName;
      attachHook(ed, bp, name);
      // A rule whose hook does not exist leaves the choice to the name rules.
      if (bp.fhook >= 0) {
        attached = true;
        // Has to follow attachHook, which empties $result.
        setVariable(ed, "$result", matched.substr(0, 1023));
      }
    }
  }
  if (!attached) {
    std::string name;
    if (bp.hasMode(Mode::Binary)) {
      name = "fhook-binary";
    } else if (bp.hasMode(Mode::Rbin)) {
      name = "fhook-rbin";
    } else {
      std::string trimmed = trimmedHookName(bp);
      for (auto it = hooks.rbegin(); it != hooks.rend() && name.empty(); ++it) {
        if (it->rule != 0) continue;
        std::string_view ids = it->fileId;
        while (!ids.empty() && name.empty()) {
          size_t sp = ids.find(' ');
          std::string_view word = ids.substr(0, sp);
          // The rule holds endings separated by spaces, such as ".c .h". Empty words from doubled
          // spaces are passed over, as an empty ending would fit every name.
          if (!word.empty() && endsWith(trimmed, word)) name = it->hookName;
          ids = sp == std::string_view::npos ? std::string_view{} : ids.substr(sp + 1);
        }
      }
      if (name.empty()) name = "fhook-default";
    }
    attachHook(ed, bp, name);
  }
  if (bp.fhook >= 0) runBufferHook(ed, bp, bp.fhook, 1, (bp.state & BUF_FROM_FILE) ? 16 : 0);
  return 1;
}

namespace cmd {

// An argument of 0 drops all rules. Without an argument the rule goes by name; any other n makes
// it a contents rule, with n as its line count and case choice.
int addFileHook(Editor& ed, int f, int n) {
  if (n == 0) {
    ed.files.hooks.clear();
    return 1;
  }
  FileHook h;
  if (fetchArgument(ed, "File id", 0, h.fileId, 1024) <= 0) return 0;
  if (fetchArgument(ed, "Hook func", 0, h.hookName, 1024) <= 0) return 0;
  h.rule = static_cast<int16_t>(f ? n : 0);
  try {
    ed.files.hooks.push_back(std::move(h));
  } catch (const std::bad_alloc&) {
    // Running out of memory empties the whole list, not just the new rule.
    ed.files.hooks.clear();
    return reportOutOfMemory(ed);
  }
  return 1;
}

}  // namespace cmd
}  // namespace jo
