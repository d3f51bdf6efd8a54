// Runs macro test files in the in-memory editor (the reduced build has no
// piped mode): each file is the start-up file, and what it writes to
// standard output must end with its "N passed, N failed" line.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>

#include "core/build_options.hh"
#include "support/editor_driver.hh"

namespace {

// The redirect is made on descriptor 1 itself, so output that bypasses stdio is caught as well. It
// affects the whole process: anything printed between the two dup2 calls ends up in the result.
std::string runFile(const std::string& dir, const std::string& file) {
  std::fflush(stdout);
  std::FILE* tmp = std::tmpfile();
  int saved = dup(1);
  dup2(fileno(tmp), 1);
  {
    // The inner block destroys the editor before output is restored, so whatever its destructor
    // prints is captured too.
    jo::test::EditorDriver d;
    d.term().changeDir(dir);
    if (const char* path = std::getenv("PATH")) d.term().env()["PATH"] = path;
    d.start({"@" + file});
  }
  // Text still buffered must go to the file before descriptor 1 is pointed back, or it would be
  // missing from the result.
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  // The duplicated descriptor shares its offset with tmp, which therefore stands at the end of the
  // output.
  std::rewind(tmp);
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, tmp)) > 0) out.append(buf, n);
  std::fclose(tmp);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string dir = argv[1];
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".jmf") files.push_back(e.path().filename().string());
  // Directory order is unspecified; sorting keeps runs comparable.
  std::sort(files.begin(), files.end());
  long pass = 0, fail = 0;
  const std::regex summary(R"((\d+) passed, (\d+) failed)");
  for (const auto& f : files) {
    std::ifstream in(dir + "/" + f);
    std::string first;
    bool fullOnly = false;
    while (std::getline(in, first))
      if (first == "; build: full") fullOnly = true;
    if (fullOnly && jo::kReducedBuild) continue;
    std::string out = runFile(dir, f);
    std::istringstream lines(out);
    std::string line, last;
    while (std::getline(lines, line)) {
      if (line.rfind("FAIL", 0) == 0) std::cout << f << ": " << line << "\n";
      last = line;
    }
    std::smatch m;
    // The whole last line must match: "12 passed, 0 failed" adds 12 and 0. Any other ending, empty
    // output included, counts as one failure.
    if (std::regex_match(last, m, summary)) {
      pass += std::stol(m[1]);
      fail += std::stol(m[2]);
    } else {
      ++fail;
      std::cout << f << ": did not finish\n" << out;
    }
  }
  std::cout << pass << " passed, " << fail << " failed\n";
  return fail ? 1 : 0;
}
