// What other layers ask of the macro interpreter, which implements it:
// setting a variable by name, running a macro file.
#pragma once

#include <string>
#include <string_view>

namespace jo {

struct Buffer;
struct Editor;

// Sets a variable through the normal setter; 1 on success, 0 on failure.
int setVariable(Editor& ed, std::string_view name, std::string_view value);
// Runs a macro file as execute-file does; the file's result, or 0 with
// "[Failed to load file %s]" when it cannot be found or read.
int executeMacroFile(Editor& ed, std::string_view name, int f, int n);
// The same for a file the editor loads on its own (a print driver): looked
// up along $search-path only, never in the current directory.
int runOwnMacroFile(Editor& ed, std::string_view name, int f, int n);
// Runs hook id with bp shown in the current window for the duration.
int runHook(Editor& ed, Buffer& bp, int id, int f, int n);
// Runs hook id as runHook does with $result set to text first; when it
// succeeds, text becomes what it left in $result.
int runResultHook(Editor& ed, Buffer& bp, int id, int f, int n, std::string& text);
// Frees the variables of a buffer that is being deleted.
void freeBufferVariables(Editor& ed, Buffer& bp);

}  // namespace jo
