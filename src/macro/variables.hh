// Macro variables: user-variable lists, the token evaluator and the setter.
#pragma once

#include <string>
#include <string_view>

#include "core/macro_service.hh"
#include "macro/macro_state.hh"

namespace jo {

struct Editor;
struct Buffer;

inline constexpr std::string_view kError = "ERROR";
inline constexpr std::string_view kAbort = "ABORT";

// The same with `.`, `#l` and `#p` names resolved in scope.
int setVariableIn(Editor& ed, std::string_view name, std::string_view value, MacroCall* scope);

// The value of one token (quotes already removed by the tokenizer).
std::string evaluateToken(Editor& ed, std::string_view token);
// Evaluates in name mode; scope receives the call whose `.`/`#l`/`#p` names apply.
std::string evaluateName(Editor& ed, std::string_view token, MacroCall*& scope);

const std::string* findUserVariable(const VariableNode* head, std::string_view name);
bool setUserVariable(Editor& ed, VariableList list, std::string_view name, std::string_view value);
bool unsetUserVariable(Editor& ed, VariableList list, std::string_view name);
// Frees every entry and empties the list.
void freeVariableList(Editor& ed, VariableList list);

VariableList globalList(Editor& ed);
VariableList bufferList(Buffer& bp);
VariableList commandList(CommandEntry& e);

std::string intToString(long v);
// A macro value as a signed 32-bit number.
int32_t macroInt(std::string_view text);
// Decodes escape pairs (0x1C 0x1C gives 0x1C; any other escape ends the text).
std::string decodeEscapes(std::string_view text);
// The printable form of a value.
std::string printableForm(std::string_view text, bool quoteBackslash, bool showEscapes, bool strict);

}  // namespace jo
