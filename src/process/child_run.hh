// Running one child program to its end: with the terminal handed to it, or
// in the background of a screen the editor keeps, where the abort key ends
// the wait and the child.
#pragma once

#include <string>
#include <string_view>

#include "platform/process.hh"

namespace jo {

struct Editor;

struct ChildOutcome {
  bool started = false;
  bool aborted = false;
  ExitStatus status;
  std::string error;  // why it could not start
};

// /bin/sh -c command, run in dir.
ProcessSpec shellSpec(std::string_view command, std::string dir);
// The directory the current buffer's commands run in.
std::string commandDirectory(Editor& ed);
// The child owns the terminal until it ends; the screen is redrawn after.
ChildOutcome runOnTerminal(Editor& ed, ProcessSpec spec);
// The editor keeps the terminal; the abort key ends the child.
ChildOutcome runDetached(Editor& ed, ProcessSpec spec);
// How a child ended, for a message: "exit status 3", "killed by signal 9".
std::string describeEnd(const ExitStatus& st);

}  // namespace jo
