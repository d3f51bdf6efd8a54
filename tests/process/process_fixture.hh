// An editor in a scratch directory whose temporary files go to a folder of
// their own, so that a test sees whether any was left behind.
#pragma once

#include <dirent.h>

#include "core/build_options.hh"
#include "file/file_fixture.hh"

namespace jo::test {

class ProcessTest : public FileTest {
 protected:
  void SetUp() override {
    if constexpr (!kHasSpa) GTEST_SKIP() << "the reduced build runs no other programs";
    FileTest::SetUp();
    ::mkdir(path("tmp").c_str(), 0700);
    d.term().env()["TMPDIR"] = path("tmp");
  }
  // Names left in the temporary folder.
  std::vector<std::string> leftovers() {
    std::vector<std::string> out;
    if (DIR* dp = ::opendir(path("tmp").c_str())) {
      while (dirent* e = ::readdir(dp))
        if (e->d_name[0] != '.') out.emplace_back(e->d_name);
      ::closedir(dp);
    }
    return out;
  }
  // Runs a command by name with its answers, as a user does with esc x.
  void run(const std::string& command, const std::vector<std::string>& answers, const std::string& arg = "") {
    std::string k = arg.empty() ? "" : arg + " ";  // "C-u 2"
    d.keys(k + "esc x");
    d.type(command + "\n");
    for (const auto& a : answers) d.type(a + "\n");
    d.run();
  }
  Buffer* buffer(const std::string& name) { return findBuffer(ed(), name, 0); }
  std::string joined(const Buffer& bp) {
    std::string s;
    for (const auto& l : lines(bp)) s += l + "\n";
    return s;
  }
};

}  // namespace jo::test
