// The system variables ($ names): one sorted table of rows.
#pragma once

#include <string>
#include <string_view>

namespace jo {

struct Editor;

// Index of the row whose name matches on at most 14 characters, or -1.
int findSystemVariable(std::string_view name);
int systemVariableCount();
std::string_view systemVariableName(int index);
// Every variable row of the full build, by index, built here or not.
int allSystemVariableCount();
std::string_view allSystemVariableName(int index);
std::string getSystemVariable(Editor& ed, int index);
// 1 when written, 0 when the write failed.
int setSystemVariable(Editor& ed, int index, std::string_view value);

// Removes the files $temp-name made that are still where it made them.
void removeTempFiles(Editor& ed);

}  // namespace jo
