// Start-up: the command line in two passes, the first frame, the start-up
// file, the files named, then the main loop.
#pragma once

#include <string>
#include <vector>

namespace jo {

struct Editor;
class Platform;

struct FirstPassResult {
  bool exit = false;  // leave now with code
  int code = 0;
  std::string err;    // text for the standard error stream
};

std::string usageText();
std::string versionLine(Editor& ed);
FirstPassResult firstPass(Editor& ed, const std::vector<std::string>& args);
// Steps after the first pass up to the main loop; false when the program must
// end with code 1 (the message is already on the standard error stream).
bool startEditor(Editor& ed);
// Where and why the start-up file or command failed, for the standard error
// stream of a piped run: one "file:line: what" line per body, innermost first.
std::string failureReport(Editor& ed);
// The whole program on a platform; returns the exit code.
int jotterMain(Platform& platform, int argc, char** argv);

}  // namespace jo
