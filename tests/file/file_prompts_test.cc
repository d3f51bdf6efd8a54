// File-name prompts as typed: where the answer starts, what completion
// lists, and what the commands make of the answer.
#include <gtest/gtest.h>

#include "core/build_options.hh"
#include "file_fixture.hh"

namespace jo::test {
namespace {

TEST_F(FileTest, ChangeFileNameSetsViewForFilesThatCannotBeWritten) {
  if constexpr (kReducedBuild) GTEST_SKIP() << "no change-file-name";
  put(path("here.txt"), "x\n");
  const struct {
    std::string name;
    bool view;
  } cases[] = {
      {path("here.txt"), false}, {path("missing.txt"), true}, {path("here.txt"), false},  // and off again
  };
  for (const auto& c : cases) {
    d.press("C-x n C-a C-k \"" + c.name + "\" return");
    EXPECT_EQ(ed().curBuffer()->fileName, c.name);
    EXPECT_EQ(ed().curBuffer()->hasMode(Mode::View), c.view) << c.name;
  }
}

}  // namespace
}  // namespace jo::test
