// Runs every editing case under the folders given; prints "N passed, N failed".
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/case_file.hh"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    fs::path p(argv[i]);
    if (fs::is_directory(p)) {
      for (const auto& e : fs::recursive_directory_iterator(p))
        if (e.is_regular_file() && e.path().extension() == ".case") files.push_back(e.path().string());
    } else {
      files.push_back(p.string());
    }
  }
  std::sort(files.begin(), files.end());
  int passed = 0, failed = 0;
  for (const std::string& f : files) {
    std::string err;
    auto cases = jo::test::parseCaseFile(f, err);
    if (!err.empty()) {
      std::printf("FAIL %s\n  %s\n", f.c_str(), err.c_str());
      ++failed;
      continue;
    }
    for (const auto& c : cases) {
      std::string diff = jo::test::runCase(c);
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
