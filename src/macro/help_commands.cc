// On-line help: the help file read once, pages added by define-help, and a
// page shown in "*help*" with its links, bindings or value.
#include <fstream>

#include "core/command_table.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "display/message_line.hh"
#include "display/windows.hh"
#include "core/file_service.hh"
#include "input/bindings.hh"
#include "input/key_names.hh"
#include "input/list_buffer.hh"
#include "input/prompt.hh"
#include "core/argument_source.hh"
#include "macro/help_pages.hh"
#include "macro/macro_exec.hh"
#include "macro/system_variables.hh"
#include "macro/variables.hh"
#include "text/buffer_list.hh"

namespace jo {
namespace {

// Answers help requests from one vector of lines, ed.macro.helpLines, which loadHelp fills from
// the file and defineHelp appends to. The item, command and variable commands each turn their
// argument into a request such as "name(5)" and pass it to helpOn, which loads the text, finds the
// page and has showPage build the "*help*" buffer. Control codes in that text are acted on by the
// buffer's hook, so the hook is chosen after the buffer is filled.
constexpr const char* kHelpFile = "jo.jhf";
constexpr const char* kNavigation =
    "\033lsJotter\033lm[Home]\033le \033lsCommand G\033lm[Commands]\033le \033lsVariable \033lm[Variables]\033le "
    "\033lsMacro Lan\033lm[Macro-Dev]\033le \033lsGlobal G\033lm[Glossary]\033le";
constexpr const char* kNotice = "\033lsNotice\033lmJotter, a programmable text editor: notice and licence\033le";

// Reads the help file once; 1, or the failure written.
int loadHelp(Editor& ed) {
  MacroState& ms = ed.macro;
  if (ms.helpLoaded) return 1;
  std::string path;
  std::ifstream in;
  // Found along the search path only, never in the current directory.
  if (findFileOnPath(ed, kHelpFile, "", FOP_SEARCH_PATH, path)) in.open(path, std::ios::binary);
  // helpLoaded stays false here, so the next request tries the file again.
  if (!in.is_open()) return jo::mlWrite(ed, ML_ERROR, "[Help file \"%s\" is not on-line]", kHelpFile);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  // Pages that define-help added before the file was read stay after it.
  lines.insert(lines.end(), ms.helpLines.begin(), ms.helpLines.end());
  // Since findHelpPage takes the first match, a page from the file wins over an added one with the
  // same name and section.
  ms.helpLines = std::move(lines);
  ms.helpLoaded = true;
  return 1;
}

std::string valueLine(Editor& ed, const std::string& name) { return "    \"" + evaluateToken(ed, name) + "\""; }

// Gathers the global bindings only, as quoted key names parted by blanks. An unknown command, or
// one without a valid key, gives "none".
std::string bindingsLine(Editor& ed, const std::string& name) {
  int id = ed.commands.find(name);
  std::string s;
  for (const KeyBinding& b : ed.bindings.global) {
    if (id < 0 || b.command != id || !b.key.valid()) continue;
    if (!s.empty()) s += ' ';
    s += "\"" + key_string(ed.prefixes, b.key) + "\"";
  }
  return "    " + (s.empty() ? std::string("none") : s);
}

int showPage(Editor& ed, const HelpRequest& req, const HelpPage& page) {
  const std::vector<std::string>& lines = ed.macro.helpLines;
  std::string box = getSystemVariable(ed, findSystemVariable("box-chars"));
  // Index 10 of $box-chars draws the rule; a shorter value falls back to '-', so the index never
  // runs past the end.
  std::string rule(78, box.size() > 10 ? box[10] : '-');
  std::string text = "\033cD" + page.name;
  if (req.section.empty() && !page.section.empty()) text += "(" + page.section + ")";
  text += "\033cA\n\n";
  text += kNavigation;
  text += "\n" + rule + "\n";
  bool showNext = true;
  for (size_t i = page.body; i < lines.size() && !isHelpHeader(lines[i]); ++i) {
    const std::string& l = lines[i];
    // The line after a failed '|' test is dropped unread, even if it starts with '|' or '$'
    // itself.
    if (!showNext) {
      showNext = true;
      continue;
    }
    // A '|' line guards just the one line below it: "|foo" keeps that line only when the request
    // was for "foo". This lets several names share a body and still differ in single lines.
    if (!l.empty() && l[0] == '|') {
      showNext = l.substr(1) == req.name;
      continue;
    }
    if (!l.empty() && l[0] == '$') {
      // "$a" is replaced by the variable's current value in section 5 and by the command's keys in
      // section 2. Other '$' lines, and "$a" in other sections, add nothing to the page.
      if (l.size() > 1 && l[1] == 'a' && (page.section == "5" || page.section == "2")) {
        bool value = page.section == "5";
        text += value ? "\n\033cEVALUE\033cA\n" : "\n\033cEBINDINGS\033cA\n";
        text += (value ? valueLine(ed, page.name) : bindingsLine(ed, page.name)) + "\n";
      }
      continue;
    }
    text += l + "\n";
  }
  text += "\n" + rule + "\n" + kNotice;
  Buffer* bp = showListBuffer(ed, "*help*", text);
  if (!bp) return 0;
  // The buffer's hook gives the page its look and the keys of its links.
  chooseFileHook(ed, *bp);
  return 1;
}

// quiet: no message when nothing is found (the first try of help-command).
int helpOn(Editor& ed, std::string_view request, bool quiet) {
  if (int r = loadHelp(ed); r <= 0) return r;
  HelpRequest req = parseHelpRequest(request);
  HelpPage page;
  bool found = findHelpPage(ed.macro.helpLines, req, page);
  if (!found) {
    // A macro whose file is not loaded yet may bring its own pages.
    int id = ed.commands.find(req.name);
    // Only a macro with no body, or one still flagged as not loaded, has its file read. Running
    // that file can append to helpLines, so the same request is searched again.
    CommandEntry* e = id >= 0 ? ed.commands.byId(id) : nullptr;
    if (e && e->isMacro() && (!e->body || (e->body->flags & MACRO_NOT_LOADED)) && loadMacroFile(ed, *e) > 0)
      found = findHelpPage(ed.macro.helpLines, req, page);
  }
  if (!found) {
    if (quiet) return 0;
    std::string sec = req.section.empty() ? "" : "(" + req.section + ")";
    return jo::mlWrite(ed, ML_ERROR, "[Can't find help on %s%s]", req.name.c_str(), sec.c_str());
  }
  return showPage(ed, req, page);
}

}  // namespace

int cmd::help(Editor& ed, int f, int n) {
  // An explicit argument of 0 lists the whole help text unformatted in a hidden buffer instead of
  // opening the "Jotter" page.
  if (f && n == 0) {
    if (int r = loadHelp(ed); r <= 0) return r;
    Buffer* bp = findBuffer(ed, "*on-line help*", BFND_CREATE);
    if (!bp) return 0;
    std::string text;
    for (const std::string& l : ed.macro.helpLines) text += l + "\n";
    setListText(ed, *bp, text);
    bp->modes.set(Mode::Hide);
    return showBuffer(ed, *ed.curWindow(), *bp);
  }
  return helpOn(ed, "Jotter", false);
}

int cmd::helpItem(Editor& ed, int, int) {
  std::string name;
  int r = fetchArgument(ed, "Help on item", 0, name, 1014);
  if (r <= 0) return r;
  return helpOn(ed, name, false);
}

int cmd::helpCommand(Editor& ed, int, int) {
  std::string name;
  int r = fetchArgument(ed, "Help on command", MLI_COMMAND, name, 1014);
  if (r <= 0) return r;
  // Section 2 is tried quietly because a miss there is normal for a name documented in section 3;
  // only the second miss is reported.
  if (helpOn(ed, name + "(2)", true) > 0) return 1;
  return helpOn(ed, name + "(3)", false);
}

int cmd::helpVariable(Editor& ed, int, int) {
  std::string name;
  int r = fetchArgument(ed, "Help on variable", MLI_VARIABLE, name, 1014);
  if (r <= 0) return r;
  return helpOn(ed, name + "(5)", false);
}

int cmd::defineHelp(Editor& ed, int f, int n) {
  std::string name, section;
  int r = fetchArgument(ed, "Enter name", MLI_COMMAND, name, 1020);
  if (r <= 0) return r;
  r = fetchArgument(ed, "Enter section", 0, section, 20);
  // A result of 0 is let through, unlike for the name, so an empty section is allowed and becomes
  // two blanks.
  if (r < 0) return r;
  // Headers have fixed columns: "5" is padded to "5 " so that the name starts at offset 4, where
  // findHelpPage reads it.
  section.resize(2, ' ');
  std::string header = "!";
  // The digit is the length of the prefix that must match. With argument 3, section "5" and name
  // "foobar" the header is "!35 foobar"; without an argument it is "! 5 foobar" and needs the full
  // name.
  header += f && n >= 0 && n <= 9 ? static_cast<char>('0' + n) : ' ';
  header += section.substr(0, 2) + name;
  MacroState& ms = ed.macro;
  ms.helpLines.push_back(header);
  ms.defining = 2;
  ms.collect = nullptr;
  return 1;
}

}  // namespace jo
