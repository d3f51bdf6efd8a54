// Interactive pipes: children on a pseudo-terminal whose output is read in
// the editor's wait loop and appended to their buffer while the user edits.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/process.hh"

namespace jo {

struct Editor;
struct Buffer;

struct Ipipe {
  Buffer* buffer = nullptr;
  std::unique_ptr<Process> proc;
  // What the child has written of the buffer's last line so far; what the
  // user typed after it on that line is input not yet sent.
  std::string partial;
  int rows = 0, cols = 0;  // the size the child was last told
};

// The pipe whose output goes to bp, or null.
Ipipe* ipipeOf(Editor& ed, const Buffer* bp);
// Reads what the children wrote, notes those that ended and tells the
// terminal what to watch; true while any child runs.
bool serviceIpipes(Editor& ed);

}  // namespace jo
