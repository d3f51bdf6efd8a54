// Runs the search editing cases with the search keys bound.
#include <gtest/gtest.h>

#include <filesystem>

#include "search/search_fixture.hh"

namespace jo::test {
namespace {

TEST(SearchCases, AllPass) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(JO_SOURCE_DIR) / "tests/search/cases";
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().extension() != ".case") continue;
    ++files;
    int passed = 0;
    std::string failed = runSearchCaseFile(e.path().string(), passed);
    EXPECT_TRUE(failed.empty()) << e.path().filename().string() << "\n" << failed;
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace jo::test
