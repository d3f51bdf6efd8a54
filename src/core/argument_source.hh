// Fetching a command's argument: from the running macro line when a macro
// supplies it, otherwise from a message-line prompt.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace jo {

struct Editor;

// What a prompt completes over and how it treats the answer.
inline constexpr unsigned MLI_BUFFER = 0x00001;
inline constexpr unsigned MLI_COMMAND = 0x00002;
inline constexpr unsigned MLI_FILE = 0x00004;
inline constexpr unsigned MLI_SEARCH = 0x00008;
inline constexpr unsigned MLI_VARIABLE = 0x00010;
inline constexpr unsigned MLI_LIST = 0x00020;
inline constexpr unsigned MLI_NO_HISTORY = 0x00040;
inline constexpr unsigned MLI_UPPER = 0x00080;
inline constexpr unsigned MLI_LOWER = 0x00100;
inline constexpr unsigned MLI_NO_SPACE = 0x00200;
inline constexpr unsigned MLI_NOT_KEPT = 0x00400;
inline constexpr unsigned MLI_SEARCH_KEY = 0x00800;
inline constexpr unsigned MLI_INITIAL = 0x01000;
inline constexpr unsigned MLI_NO_CASE = 0x08000;
inline constexpr unsigned MLI_SECRET = 0x20000;

// Flags of fetchArgument beyond the prompt's own.
inline constexpr unsigned ARG_RAW = 0x40000000;     // keep escape pairs
inline constexpr unsigned ARG_APPEND = 0x20000000;  // add to what out holds
inline constexpr unsigned ARG_NO_PROMPT = 0x10000000;

// Returns 1 with the argument (a macro may supply an empty one), 0 for an
// empty answer, -1 on abort or a failed fetch (a token that gave "ABORT";
// the interpreter then fails the command).
// A default value is shown in the prompt and taken for an empty answer; a
// list is what MLI_LIST completes over.
int fetchArgument(Editor& ed, std::string_view prompt, unsigned flags, std::string& out, int maxLen,
                  std::string_view defaultValue = {}, const std::vector<std::string>* list = nullptr);
// A one-character argument from the running macro line (the first character
// of the token's value; an empty value gives 0): 1, or what the fetch gave.
int fetchCharArgument(Editor& ed, std::string_view prompt, int& c);
// A number argument read as the macro language reads numbers (decimal, 0x,
// octal); false when the fetch failed or was cancelled. *empty (when given)
// tells whether the answer was empty (it then reads as 0).
bool fetchNumberArgument(Editor& ed, std::string_view prompt, int& v, bool* empty = nullptr);
// The next argument of the running macro line by the same rule, never
// prompting (function arguments); raw keeps escape pairs.
int fetchLineArgument(Editor& ed, std::string& out, bool raw);
// True while a running macro line supplies the arguments (no prompting).
bool argumentsFromMacroLine(const Editor& ed);
// Whether the running macro line asks for a key typed by the user: "@mn"
// does and is taken; "@mna" does and stays for the next reader.
bool macroLineAsksForKey(Editor& ed);

// A macro value read as a signed integer ("0x" hexadecimal, leading "0"
// octal), clamped to 32 bits.
long parseMacroInt(std::string_view text);

// The answers the prompts remember, one list per kind, newest first.
enum class HistoryKind { Buffer, Command, File, Search, General };
const std::vector<std::string>& historyList(const Editor& ed, HistoryKind kind);

}  // namespace jo
