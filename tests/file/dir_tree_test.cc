// directory-tree: the outline of directories in *directory*, driven by the
// command's bits as a user's keys give them.
#include <gtest/gtest.h>

#include "core/build_options.hh"
#include "file/file_fixture.hh"

namespace jo::test {
namespace {

class DirTreeTest : public FileTest {
 protected:
  void SetUp() override {
    if constexpr (!kHasDir) GTEST_SKIP() << "the reduced build has no directory tree";
    FileTest::SetUp();
    for (const char* p : {"w", "w/a", "w/a/deep", "w/b"}) ::mkdir(path(p).c_str(), 0700);
    put(path("w/file.txt"), "x\n");
  }
  void tree(const std::string& arg, const std::string& answer = "") {
    d.keys(arg + " esc x");
    d.type("directory-tree\n");
    if (!answer.empty()) d.type(answer + "\n");
    d.run();
  }
  std::string joined() {
    std::string s;
    for (const auto& l : lines(*ed().curBuffer())) s += l + "\n";
    return s;
  }
  // The lines of *directory* from the one naming w/ on, without the path above.
  std::vector<std::string> below() {
    std::vector<std::string> all = lines(*ed().curBuffer()), out;
    bool on = false;
    for (const auto& l : all) {
      if (l.find(" w/") != std::string::npos) on = true;
      if (on) out.push_back(l);
    }
    return out;
  }
};

TEST_F(DirTreeTest, ReadingAndOpeningOpensEveryDirectoryAbove) {
  tree("C-u 1 3", path("w"));  // 0x0d: prompt, read, open
  ASSERT_EQ(ed().curBuffer()->name, "*directory*");
  EXPECT_TRUE(ed().curBuffer()->hasMode(Mode::View));
  std::vector<std::string> want = {"+- w/", "|+? a/", "++? b/"};
  // Indented by one column per level above w/.
  std::vector<std::string> got = below();
  ASSERT_EQ(got.size(), 3u) << joined();
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(got[i].substr(got[i].size() - want[i].size() + 1), want[i].substr(1));
  // Every level above is open, and point is on w/.
  std::vector<std::string> all = lines(*ed().curBuffer());
  size_t at = all.size() - got.size();
  for (size_t i = 0; i < at; ++i) EXPECT_NE(all[i][i + 1], '+') << all[i];
  EXPECT_EQ(ed().curWindow()->dotLineNo, static_cast<int32_t>(at));
}

TEST_F(DirTreeTest, ToggleReadsOpensAndClosesAndReReadingDropsADeletedDirectory) {
  tree("C-u 1 3", path("w"));
  d.keys("C-n");  // onto a/
  d.run();
  tree("C-u 3 2");  // toggle an unread node: read and opened
  std::vector<std::string> got = below();
  ASSERT_EQ(got.size(), 4u) << joined();
  EXPECT_NE(got[1].find("- a/"), std::string::npos) << got[1];
  EXPECT_NE(got[2].find("? deep/"), std::string::npos) << got[2];
  ::rmdir(path("w/a/deep").c_str());
  ::rmdir(path("w/b").c_str());
  d.keys("C-p");  // back onto w/
  d.run();
  tree("C-u 2 0 0");  // 0xc8: re-read and open the whole subtree
  got = below();
  ASSERT_EQ(got.size(), 2u) << joined();
  EXPECT_NE(got[1].find("a/"), std::string::npos);
  tree("C-u 3 2");  // toggle an open node: closed
  got = below();
  ASSERT_EQ(got.size(), 1u) << joined();
  EXPECT_NE(got[0].find("+ w/"), std::string::npos) << got[0];
}

TEST_F(DirTreeTest, WrongPlacesAreSaid) {
  tree("C-u 8");
  EXPECT_EQ(d.message(), "[buffer is not *directory*]");
  tree("C-u 1 3", path("w/file.txt"));
  EXPECT_EQ(d.message(), "[" + path("w/file.txt") + "/ not a directory]");
}

TEST_F(DirTreeTest, TheShippedBrowserOpensALineWithReturn) {
  EditorDriver e;
  ASSERT_TRUE(startAsUser(e));
  e.keys("esc x");
  e.type("directory-browser\n");
  e.keys("C-a C-k");
  e.type(path("w/") + "\n");
  e.run();
  ASSERT_EQ(e.ed().curBuffer()->name, "*directory*") << e.message();
  // Down to the line of a/ and Return: it is read and opened, deep/ shows.
  std::vector<std::string> all = lines(*e.ed().curBuffer());
  int at = 0;
  while (at < static_cast<int>(all.size()) && all[at].find(" a/") == std::string::npos) ++at;
  ASSERT_LT(at, static_cast<int>(all.size()));
  e.press("esc <");
  for (int i = 0; i < at; ++i) e.press("C-n");
  e.press("return");
  std::string text;
  for (const auto& l : lines(*e.ed().curBuffer())) text += l + "\n";
  EXPECT_NE(text.find("deep/"), std::string::npos) << text;
}

}  // namespace
}  // namespace jo::test
