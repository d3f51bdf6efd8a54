// The macro-language commands: variables, definitions and execution.
#include <chrono>
#include <thread>

#include "core/argument_source.hh"
#include "core/command_table.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "core/loop.hh"
#include "display/display_state.hh"
#include "display/message_line.hh"
#include "display/windows.hh"
#include "input/input_state.hh"
#include "input/key_reader.hh"
#include "input/prompt.hh"
#include "macro/execute_file.hh"
#include "macro/line_tokens.hh"
#include "macro/macro_exec.hh"
#include "macro/macro_state.hh"
#include "macro/system_variables.hh"
#include "macro/tokenizer.hh"
#include "macro/variables.hh"
#include "text/buffer_list.hh"
#include "text/line_edit.hh"
#include "text/splice.hh"

namespace jo {
namespace {

// Every variable name, for completing the name prompts.
std::vector<std::string> knownVariables(Editor& ed) {
  std::vector<std::string> names;
  for (int i = 0; i < systemVariableCount(); ++i) names.push_back("$" + std::string(systemVariableName(i)));
  for (VariableNode* v = ed.macro.globals; v; v = v->next) names.push_back("%" + v->name);
  if (Buffer* bp = ed.curBuffer())
    for (VariableNode* v = bp->variables; v; v = v->next) names.push_back(":" + v->name);
  return names;
}

// A variable name fetched in name mode; scope gets the call it resolves in.
int fetchName(Editor& ed, std::string_view prompt, std::string& name, MacroCall*& scope) {
  // The name mode and scope are saved and put back around the fetch, so a fetch made while another
  // is under way leaves the outer one as it was. The resolved scope has to be read before
  // nameScope is restored.
  MacroState& ms = ed.macro;
  ed.display.variableNames = &knownVariables;
  bool saved = ms.nameMode;
  MacroCall* savedScope = ms.nameScope;
  ms.nameMode = true;
  ms.nameScope = ms.call;
  int r = fetchArgument(ed, prompt, MLI_VARIABLE, name, 128);
  scope = ms.nameScope;
  ms.nameMode = saved;
  ms.nameScope = savedScope;
  return r;
}

// Detaches the body from its entry so that a new one can take its place, even while the old one is
// still running.
void freeBody(Editor& ed, CommandEntry& e) {
  if (!e.body) return;
  // A run of the old body keeps its own hold on the split lines.
  ed.macro.bodyTokens.erase(e.body);
  if (e.body->flags & MACRO_RUNNING) {
    // Freed by the run that owns it once it returns.
    e.oldBodies.push_back(e.body);
  } else {
    freeRing(e.body);
  }
  e.body = nullptr;
}

// The flags on the head line speak for the whole body: MACRO_RUNNING, MACRO_NOT_LOADED and
// MACRO_ZERO_ARG are kept there, not in the command entry.
Line* newBody(uint16_t flags) {
  Line* head = lineAllocHead();
  if (head) head->flags = flags;
  return head;
}

void fillBuffer(Editor& ed, Buffer& bp, const std::string& text) { setBufferText(ed, bp, text); }

// The macro name emptied for a new body: null after writing why not.
CommandEntry* freshMacro(Editor& ed, std::string_view name, uint16_t flags) {
  int id = ed.commands.find(name);
  // A name held by a command that is not a macro gives null here; a new name and an existing
  // macro's name both go through addMacro.
  CommandEntry* e = id >= 0 && !ed.commands.byId(id)->isMacro() ? nullptr : ed.commands.addMacro(name);
  if (!e) {
    jo::mlWrite(ed, ML_ERROR, "Error! can't re-define a base function");
    return nullptr;
  }
  freeBody(ed, *e);
  e->body = newBody(flags);
  if (!e->body) return nullptr;
  // The new body replaces whatever file defineMacroFile had recorded for this name.
  e->file.clear();
  return e;
}

}  // namespace

// Stores the lines directly instead of through ms.collect, so blank lines and ';' lines are kept,
// which collectLine would drop.
int defineMacroLines(Editor& ed, std::string_view name, const std::vector<std::string>& lines) {
  CommandEntry* e = freshMacro(ed, name, 0);
  if (!e) return 0;
  for (const auto& l : lines)
    if (!appendLine(e->body, l)) return 0;
  return 1;
}

int cmd::setVariable(Editor& ed, int f, int n) {
  std::string name, value;
  MacroCall* scope = nullptr;
  int r = fetchName(ed, "Set variable", name, scope);
  if (r <= 0) return r;
  // A numeric argument is itself the value: with f set and n = 5 the variable becomes "5" and
  // nothing more is fetched.
  if (f) {
    value = intToString(n);
  } else {
    // Taken before the fetch, so the test after it goes by the source the value was asked from.
    bool fromLine = ed.macro.argFromLine;
    r = fetchArgument(ed, "Value", ARG_RAW, value, 1024);
    // An empty answer typed at the prompt sets an empty value; from a macro
    // line 0 is a failed fetch.
    if (r < 0 || (r == 0 && fromLine)) return r;
  }
  return setVariableIn(ed, name, value, scope);
}

int cmd::unsetVariable(Editor& ed, int, int) {
  std::string name;
  MacroCall* scope = nullptr;
  int r = fetchName(ed, "Unset variable", name, scope);
  if (r <= 0) return r;
  if (name.empty()) return jo::mlWrite(ed, ML_ERROR, "[User variable required]");
  TokenKind k = tokenKind(name);
  std::string_view vname = std::string_view(name).substr(1);
  VariableList list;
  if (k == TokenKind::Global) {
    list = globalList(ed);
  } else if (k == TokenKind::Buffer || k == TokenKind::Command) {
    char sep = name[0];
    // The last separator divides owner from name: for ":main:x" vname starts as "main:x", the
    // owner becomes "main" and the name "x". With ":x" there is no separator left, and the owner
    // stays empty.
    size_t last = vname.rfind(sep);
    std::string_view owner = last == std::string_view::npos ? std::string_view() : vname.substr(0, last);
    if (last != std::string_view::npos) vname = vname.substr(last + 1);
    if (k == TokenKind::Buffer) {
      Buffer* bp = owner.empty() ? ed.curBuffer() : findBuffer(ed, owner, 0);
      if (!bp) return jo::mlWrite(ed, ML_ERROR, "[No such variable]");
      list = bufferList(*bp);
    } else if (last != std::string_view::npos) {
      int id = ed.commands.find(owner);
      if (id < 0) return jo::mlWrite(ed, ML_ERROR, "[No such variable]");
      list = commandList(*ed.commands.byId(id));
    } else {
      // Without an owner the variable belongs to the call that fetchName resolved the name in; a
      // call that has no variable list has nothing to unset.
      list = scope->variables;
      if (!list.valid()) return jo::mlWrite(ed, ML_ERROR, "[No such variable]");
    }
  } else {
    return jo::mlWrite(ed, ML_ERROR, "[User variable required]");
  }
  if (!unsetUserVariable(ed, list, vname)) return jo::mlWrite(ed, ML_ERROR, "[No such variable]");
  return 1;
}

int cmd::describeVariable(Editor& ed, int, int) {
  std::string name;
  MacroCall* scope = nullptr;
  int r = fetchName(ed, "Show variable", name, scope);
  if (r <= 0) return r;
  switch (tokenKind(name)) {
    case TokenKind::Register:
    case TokenKind::Global:
    case TokenKind::System:
    case TokenKind::Buffer:
    case TokenKind::Command: {
      MacroCall* saved = ed.macro.call;
      // The name is evaluated in the scope it was fetched in, which may not be the current call,
      // and ms.call is put back before anything else runs.
      ed.macro.call = scope ? scope : saved;
      std::string v = evaluateToken(ed, name);
      ed.macro.call = saved;
      return jo::mlWrite(ed, 0, "Current setting is \"%s\"", v.c_str());
    }
    default:
      return jo::mlWrite(ed, ML_ERROR, "Unknown variable type");
  }
}

int cmd::listVariables(Editor& ed, int, int) {
  Buffer* bp = findBuffer(ed, "*variables*", BFND_CREATE);
  if (!bp) return 0;
  std::string text;
  auto row = [&](char kind, std::string_view name, std::string_view value) {
    // Dots fill each row up to 35 characters so that the values line up: '%' with the name "x"
    // takes 7 characters and gets 28 dots. A longer name gets none and pushes its value to the
    // right.
    std::string s = "    ";
    s += kind;
    s += name;
    s += ' ';
    while (s.size() < 35) s += '.';
    s += " \"" + printableForm(value, true, true, false) + "\"\n";
    text += s;
  };
  text += "Register variables:\n";
  for (int i = 0; i < 10; ++i) row('#', "g" + std::to_string(i), ed.macro.top.registers[i]);
  text += "\nBuffer variables:\n";
  if (Buffer* cur = ed.curBuffer())
    for (VariableNode* v = cur->variables; v; v = v->next) row(':', v->name, v->value);
  text += "\nSystem variables:\n";
  for (int i = 0; i < systemVariableCount(); ++i) {
    std::string_view nm = systemVariableName(i);
    // Reading a name list would consume an entry; show the value without reading it.
    bool list = nm.ends_with("-names") || nm == "random" || nm == "temp-name" || nm == "find-words";
    row('$', nm, list ? "" : getSystemVariable(ed, i));
  }
  text += "\nGlobal variables:\n";
  for (VariableNode* v = ed.macro.globals; v; v = v->next) row('%', v->name, v->value);
  fillBuffer(ed, *bp, text);
  // The modes change after the text is in place, so the list is filled first and then shown for
  // viewing only.
  bp->modes.clear(Mode::Edit);
  bp->modes.set(Mode::View);
  return popup_buffer(ed, *bp, 0);
}

// Only opens the definition. With ms.defining at 1, runBody passes the lines that follow to
// collectLine, which adds them to this entry until the matching !emacro.
int cmd::defineMacro(Editor& ed, int f, int n) {
  std::string name;
  int r = fetchArgument(ed, "Macro name", 0, name, 128);
  if (r <= 0) return r;
  // Only an argument of 0 that was really given sets MACRO_ZERO_ARG; without f the value of n does
  // not count.
  CommandEntry* e = freshMacro(ed, name, f && n == 0 ? MACRO_ZERO_ARG : 0);
  if (!e) return 0;
  ed.macro.defining = 1;
  ed.macro.collect = e;
  ed.macro.collectNesting = 0;
  return 1;
}

// Registers macros whose text is still in a file. Each gets an empty body flagged
// MACRO_NOT_LOADED, and the file name kept in the entry is what loadMacroFile runs later.
int cmd::defineMacroFile(Editor& ed, int f, int n) {
  std::string file;
  int r = fetchArgument(ed, "Enter file", 0, file, 1024);
  if (r <= 0) return r;
  std::vector<std::string> names;
  MacroState& ms = ed.macro;
  // On a macro line, the tokens left after the file are the macro names, read until the empty
  // token. When there are none, or the file was typed at a prompt, the file's name serves as the
  // macro's name.
  if (ms.argFromLine) {
    for (std::string tok; !(tok = takeToken(ms)).empty();) names.push_back(evaluateToken(ed, tok));
  }
  if (names.empty()) names.push_back(file);
  for (const auto& nm : names) {
    // Names are handled one by one, so those before a base function's name stay registered when
    // the command fails on it.
    int id = ed.commands.find(nm);
    if (id >= 0 && !ed.commands.byId(id)->isMacro())
      return jo::mlWrite(ed, ML_ERROR, "Error! can't re-define a base function");
    CommandEntry* e = ed.commands.addMacro(nm);
    if (!e) return 0;
    // A macro that is already loaded keeps its body; only the file it is tied to changes.
    if (e->body && !(e->body->flags & MACRO_NOT_LOADED)) {
      e->file = file;
      continue;
    }
    freeBody(ed, *e);
    e->body = newBody(static_cast<uint16_t>(MACRO_NOT_LOADED | (f && n == 0 ? MACRO_ZERO_ARG : 0)));
    e->file = file;
  }
  return 1;
}

int cmd::executeBuffer(Editor& ed, int f, int n) {
  std::string name;
  int r = fetchArgument(ed, "Execute buffer", MLI_BUFFER, name, 128);
  if (r <= 0) return r;
  Buffer* bp = findBuffer(ed, name, 0);
  if (!bp) return jo::mlWrite(ed, ML_ERROR, "No such buffer");
  // The run gets a variable list of its own, which lives in these two locals and is freed below
  // whether the run succeeds or fails.
  VariableNode* vars = nullptr;
  uint32_t count = 0;
  // Cleared first, so that the line of an earlier failure is not reported as this run's.
  ed.macro.lastErrorText.clear();
  ed.macro.lastErrorLine = 0;
  r = runBody(ed, bp->head, VariableList{&vars, &count}, bp->name, f, n);
  freeVariableList(ed, VariableList{&vars, &count});
  if (r <= 0 && ed.macro.lastErrorLine > 0) {
    int32_t no = ed.macro.lastErrorLine - 1;
    Line* lp = lineAtNumber(*bp, no);
    forEachWindow(ed, [&](Window& w) {
      if (w.buffer == bp) {
        w.setDot(lp, no, 0);
        w.updateFlags |= UPD_MOVE;
      }
    });
    // With no window to move, the position goes into the buffer's saved dot.
    if (bp->windowCount == 0) {
      bp->savedDotLine = lp;
      bp->savedDotLineNo = no;
      bp->savedDotOffset = 0;
    }
    jo::mlWrite(ed, ML_ERROR, "[%s:: %s executing %s, line %d]", ed.macro.lastErrorText.c_str(), "Error",
                bp->name.c_str(), ed.macro.lastErrorLine);
  }
  return r;
}

int cmd::executeFile(Editor& ed, int f, int n) {
  std::string name;
  int r = fetchArgument(ed, "Execute File", MLI_FILE, name, 1024);
  // Only a negative result stops here, unlike in the other execute commands: an empty name goes on
  // to runMacroFile with pathOnly set.
  if (r < 0) return r;
  // A file that one the editor found on its own names by a plain name is
  // found the same way: the start-up file's parts are never taken from the
  // current directory.
  const bool pathOnly = name.empty() || (ed.macro.ownFiles > 0 && name.find('/') == std::string::npos);
  return runMacroFile(ed, name, f, n, pathOnly);
}

int cmd::executeLine(Editor& ed, int f, int n) {
  std::string line;
  int r = fetchArgument(ed, ":", 0, line, 1024);
  if (r <= 0) return r;
  MacroState& ms = ed.macro;
  // The line runs within the current call, not in a new one, so f and n stand in for that call's
  // own argument until the line is done.
  MacroCall* call = ms.call;
  int savedFlag = call->argFlag, savedArg = call->arg;
  call->argFlag = f;
  call->arg = n;
  MacroCall* caller = call->caller;
  int savedForce = caller ? caller->forceLevel : 0;
  // Raises the caller's force to this call's level but never lowers it: with 1 here and 0 in the
  // caller, the caller has 1 while the line runs and 0 again afterwards.
  if (caller && caller->forceLevel < call->forceLevel) caller->forceLevel = call->forceLevel;
  bool savedSource = ms.argFromLine;
  // Even a line typed at the prompt supplies its own arguments.
  ms.argFromLine = true;
  r = runCommandLine(ed, line);
  ms.argFromLine = savedSource;
  if (caller) caller->forceLevel = savedForce;
  call->argFlag = savedFlag;
  call->arg = savedArg;
  return r;
}

int cmd::executeNamedCommand(Editor& ed, int f, int n) {
  std::string name;
  std::string prompt = f ? mlFormat("Arg %d: Command", n) : "Command";
  int r = fetchArgument(ed, prompt, MLI_COMMAND, name, 128);
  if (r <= 0) return r;
  int id = ed.commands.find(name);
  if (id < 0) return jo::mlWrite(ed, ML_ERROR, "[No such command \"%s\"]", name.c_str());
  return executeCommand(ed, id, f, n);
}

int cmd::mlWrite(Editor& ed, int f, int n) {
  // An argument of 0 clears the message line and returns before any text is fetched.
  if (n == 0) {
    mlErase(ed, 0);
    return 1;
  }
  std::string text;
  int r = fetchArgument(ed, "Message", 0, text, 1024);
  if (r < 0) return r;
  // Arguments of -1 and -2 send the text to standard output and standard error; any other value
  // writes it to the message line alone. ML_LITERAL is set in all three cases.
  unsigned flags = n == -1 ? ML_STDOUT | ML_LITERAL : n == -2 ? ML_STDERR | ML_LITERAL : ML_LITERAL;
  jo::mlWriteText(ed, flags, text);
  // Only a positive argument that was really given makes the command wait; the default n of 1 does
  // not.
  if (f && n > 0) cmd::commandWait(ed, 1, n);
  return 1;
}

}  // namespace jo
