// Telling the user how a child ended.
#pragma once

#include <string>

#include "platform/process.hh"

namespace jo {

struct Editor;

// The first line of a (small part of a) file: what a failing command said.
std::string firstLineOf(const std::string& path);
// Nothing for a clean exit; otherwise "[exit status 3]", or with what the
// child wrote to standard error, "[exit status 3: no such file]".
void reportChildEnd(Editor& ed, const ExitStatus& st, const std::string& said);

}  // namespace jo
