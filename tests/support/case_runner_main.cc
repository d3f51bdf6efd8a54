// Runs every editing case under the folders given; prints "N passed, N failed".
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/case_file.hh"

namespace {

// A case that never finishes fails the run instead of hanging it.
constexpr unsigned kCaseSeconds = 60;
// Read by the signal handler, so it is assigned only while no alarm is pending.
std::string gRunning;

// Runs inside a signal handler, where printf is not allowed, hence write and _exit. It ends the
// whole run: later cases are not tried and the totals are not printed.
void caseTimedOut(int) {
  const char* what = gRunning.c_str();
  (void)!::write(STDOUT_FILENO, "FAIL ", 5);
  (void)!::write(STDOUT_FILENO, what, std::strlen(what));
  static const char kTail[] = ": did not finish\n";
  (void)!::write(STDOUT_FILENO, kTail, sizeof kTail - 1);
  ::_exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  // _exit does not flush stdio, so line buffering is what gets earlier FAIL lines out if a later
  // case times out.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::signal(SIGALRM, caseTimedOut);
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    fs::path p(argv[i]);
    if (fs::is_directory(p)) {
      for (const auto& e : fs::recursive_directory_iterator(p))
        if (e.is_regular_file() && e.path().extension() == ".case") files.push_back(e.path().string());
    } else {
      // A file named directly is taken whatever its extension; only the folder walk asks for
      // ".case".
      files.push_back(p.string());
    }
  }
  // Directory iteration has no fixed order; sorting keeps the output the same from run to run.
  std::sort(files.begin(), files.end());
  int passed = 0, failed = 0;
  for (const std::string& f : files) {
    std::string err;
    auto cases = jo::test::parseCaseFile(f, err);
    // A file that cannot be parsed counts as one failure, however many cases it holds.
    if (!err.empty()) {
      std::printf("FAIL %s\n  %s\n", f.c_str(), err.c_str());
      ++failed;
      continue;
    }
    for (const auto& c : cases) {
      gRunning = f + ": " + c.name;
      ::alarm(kCaseSeconds);
      std::string diff = jo::test::runCase(c);
      ::alarm(0);
      if (diff.empty()) {
        ++passed;
      } else {
        ++failed;
        std::printf("FAIL %s: %s\n%s", f.c_str(), c.name.c_str(), diff.c_str());
      }
    }
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed ? 1 : 0;
}
