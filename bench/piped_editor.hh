// Starts an in-memory editor as `jo -p` does: no screen, the shipped
// start-up file, ready for a benchmark to drive.
#pragma once

#include <string>
#include <vector>

#include "app/startup.hh"
#include "core/editor.hh"

namespace jo::bench {

inline bool startPiped(Editor& ed) {
  ed.start.piped = true;
  std::vector<std::string> args{"jo", "-p"};
  firstPass(ed, args);
  return startEditor(ed);
}

}  // namespace jo::bench
