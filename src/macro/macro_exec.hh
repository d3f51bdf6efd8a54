// Running macro commands, bodies and command lines.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/argument_source.hh"
#include "core/macro_service.hh"
#include "macro/macro_state.hh"
#include "text/line_run.hh"

namespace jo {

struct Editor;
struct Buffer;
struct CommandEntry;
class BodyTokens;

// Runs a macro's body with (f, n); the result of its last command.
int runMacroBody(Editor& ed, CommandEntry& macro, int f, int n);
// Runs execute-file on a file macro's file; 1 when it ran.
int loadMacroFile(Editor& ed, CommandEntry& macro);

// A command variable's value ("name.var"), or null when it does not exist.
const std::string* commandVariable(Editor& ed, int id, std::string_view name);

// Executes one line in the running call: 1, 0 or -1.
int runCommandLine(Editor& ed, std::string_view text);
// Executes the lines of a ring (head line excluded) as a body; tokens keeps
// its split lines (none: they are split for this run).
int runBody(Editor& ed, Line* head, VariableList variables, std::string_view name, int f, int n,
            std::shared_ptr<BodyTokens> tokens = nullptr);
// A built-in command or a macro by number, as key dispatch and hooks run them.
int runCommand(Editor& ed, int id, int f, int n);

// Runs text (lines separated by newlines) as a body named name.
int runMacroText(Editor& ed, std::string_view text, std::string_view name);

// Defines (or redefines) the macro name with these body lines; 1, or the
// failure written.
int defineMacroLines(Editor& ed, std::string_view name, const std::vector<std::string>& lines);

}  // namespace jo
