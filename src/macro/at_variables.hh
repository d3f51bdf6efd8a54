// The argument and interactive variables (@ names).
#pragma once

#include <string>
#include <string_view>

namespace jo {

struct Editor;
struct MacroCall;

// True for the @ forms that name mode leaves as their own text.
bool argumentIsName(std::string_view token);
std::string readArgumentVariable(Editor& ed, std::string_view token);
int writeArgumentVariable(Editor& ed, std::string_view token, std::string_view value, MacroCall* scope);

}  // namespace jo
