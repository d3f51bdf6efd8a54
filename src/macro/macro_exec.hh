// Running macro commands.
#pragma once

#include <string>
#include <string_view>

namespace jo {

struct Editor;
struct CommandEntry;

// Runs a macro's body with (f, n); the result of its last command.
int runMacroBody(Editor& ed, CommandEntry& macro, int f, int n);
// Runs execute-file on a file macro's file; 1 when it ran.
int loadMacroFile(Editor& ed, CommandEntry& macro);

// A command variable's value ("name.var"), or null when it does not exist.
const std::string* commandVariable(Editor& ed, int id, std::string_view name);
// A macro value read as a signed integer ("0x" hexadecimal, leading "0" octal).
long parseMacroInt(std::string_view text);

}  // namespace jo
