// The macro functions (& names).
#pragma once

#include <string>
#include <string_view>

namespace jo {

struct Editor;

// Calls the function named (without the '&'); its result or "ABORT".
std::string callFunction(Editor& ed, std::string_view name);
int functionCount();
// Every function row of the full build, by index, built here or not.
int allFunctionCount();
std::string_view functionName(int index);
// True when this build has the function named (without the '&').
bool functionInBuild(std::string_view name);

}  // namespace jo
