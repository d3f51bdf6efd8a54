// File-name prompts as typed: where the answer starts, what completion
// lists, and what the commands make of the answer.
#include <gtest/gtest.h>

#include <filesystem>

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

TEST_F(FileTest, FileNamePromptStartsInTheBufferDirectoryAndListsEntryNames) {
  const std::string sub = path("docs/");
  std::filesystem::create_directory(sub);
  put(sub + "alpha1.txt", "one\n");
  put(sub + "alpha2.txt", "two\n");
  put(sub + "notes.txt", "notes\n");
  put(path("alpha9.txt"), "elsewhere\n");                      // in the current directory, not the buffer's
  d.press("C-x C-f C-a C-k \"" + sub + "notes.txt\" return");  // C-a C-k: clear what the prompt starts with
  ASSERT_EQ(ed().curBuffer()->fileName, sub + "notes.txt");
  d.keys("C-x C-f");
  d.term().pushSnapshot();
  d.keys("\"al\" tab");
  d.term().pushSnapshot();
  d.keys("tab");
  d.term().pushSnapshot();
  d.press("\"1.txt\" return");
  const auto& shots = d.term().snapshots();
  ASSERT_EQ(shots.size(), 3u);
  auto lastRow = [](const std::string& screen) {
    std::string s = screen.substr(0, screen.size() - 1);
    return s.substr(s.rfind('\n') + 1);
  };
  EXPECT_EQ(lastRow(shots[0]), "find-file: " + sub);
  EXPECT_EQ(lastRow(shots[1]), "find-file: " + sub + "alpha");
  // The list shows the names in the directory, not whole paths.
  EXPECT_NE(shots[2].find("\nalpha1.txt"), std::string::npos) << shots[2];
  EXPECT_EQ(shots[2].find(sub + "alpha1.txt"), std::string::npos) << shots[2];
  EXPECT_EQ(ed().curBuffer()->fileName, sub + "alpha1.txt");
  EXPECT_EQ(d.text(), "one\n");
}

TEST_F(FileTest, WriteBufferOffersTheFileNameAndEnterTakesIt) {
  if constexpr (kReducedBuild) GTEST_SKIP() << "the prompt differs only in its name there";
  const std::string sub = path("out/");
  std::filesystem::create_directory(sub);
  put(path("orig.txt"), "text\n");
  d.press("C-x C-f C-a C-k \"" + path("orig.txt") + "\" return");
  d.keys("C-x C-w");
  d.term().pushSnapshot();
  // Enter on the directory the prompt starts with keeps the file's own name.
  d.press("C-a C-k \"" + sub + "\" return");
  const auto& shots = d.term().snapshots();
  ASSERT_EQ(shots.size(), 1u);
  // The line is longer than the screen: it shows its end.
  EXPECT_NE(shots[0].find("/orig.txt]): " + dir + "\n"), std::string::npos) << shots[0];
  EXPECT_EQ(get(sub + "orig.txt"), "text\n");
  EXPECT_EQ(ed().curBuffer()->fileName, sub + "orig.txt");
}

}  // namespace
}  // namespace jo::test
