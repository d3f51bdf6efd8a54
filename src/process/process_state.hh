// What the process commands keep between commands: the interactive pipes
// that run, and the tag last found.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "process/ipipe.hh"

namespace jo {

struct Editor;

struct LastTag {
  std::string tagFile;  // full name; empty: none
  size_t offset = 0;    // of its line
};

struct ProcessState {
  std::vector<std::unique_ptr<Ipipe>> running;
  LastTag lastTag;
};

// Made on first use.
ProcessState& processState(Editor& ed);

}  // namespace jo
