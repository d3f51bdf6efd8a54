// Declarations of every built-in command routine, from the command rows.
#pragma once

#include "core/command_rows.hh"

namespace jo {
struct Editor;
namespace cmd {
#define JO_DECLARE_COMMAND(name, fn, opt, flags, state) int fn(Editor& ed, int f, int n);
JO_COMMAND_ROWS(JO_DECLARE_COMMAND)
#undef JO_DECLARE_COMMAND
}  // namespace cmd
}  // namespace jo
