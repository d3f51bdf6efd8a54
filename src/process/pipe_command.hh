// The pipe operation behind pipe-shell-command, the RCS commands and the
// next-line lists: a command's output into a buffer.
#pragma once

#include <string>

namespace jo {

struct Editor;

inline constexpr unsigned PIPE_HIDDEN = 0x02;     // neither show the buffer nor touch the screen
inline constexpr unsigned PIPE_NO_HEADER = 0x40;  // no "cd" and command lines
inline constexpr unsigned PIPE_HOOK = 0x80;       // run the hook command on the buffer first

// 1 when the command ran (its exit status in $result), 0 or -1 after a message.
int runPipeCommand(Editor& ed, const std::string& command, const std::string& dir, const std::string& bufferName,
                   int hook, unsigned flags);

}  // namespace jo
