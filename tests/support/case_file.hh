// Data-driven editing cases: a start text with dot and mark markers, the keys
// typed, and what must hold afterwards.
//
//   # a comment
//   --- args            (optional) command-line arguments, one per line
//   --- setup           (optional) macro lines run before the keys
//   --- text            start text; {|} is the dot, {m} the mark
//   --- keys            key tokens; "quoted text" types its characters
//   --- expect          the text afterwards, with {|} and {m}
//   --- message         (optional) the message line afterwards
//   --- status          (optional) $status afterwards
//   --- screen-row N    (optional) the text of screen row N
//   --- build           (optional) "full" or "reduced": run only there
//   --- encoding        (optional) "utf-8": the buffer's text is UTF-8
//
// A file may hold several cases, each starting with "=== name".
#pragma once

#include <string>
#include <vector>

namespace jo::test {

struct EditCase {
  std::string file;
  std::string name;
  std::vector<std::string> args;
  std::string setup;
  std::string text;
  std::string keys;
  bool hasExpect = false;
  std::string expect;
  bool hasMessage = false;
  std::string message;
  bool hasStatus = false;
  int status = 1;
  std::vector<std::pair<int, std::string>> screenRows;
  std::string build;
  bool utf8 = false;
};

std::vector<EditCase> parseCaseFile(const std::string& path, std::string& error);
// Runs one case; returns an empty string when it passes, else what differed.
std::string runCase(const EditCase& c);

}  // namespace jo::test
