// find-tag over tags files that Universal Ctags writes, and over small
// hand-made ones where the shape of the file is the point.
#include <gtest/gtest.h>

#include "core/build_options.hh"
#include "macro/variables.hh"
#include "process/process_fixture.hh"
#include "process/tag_file.hh"

namespace jo::test {
namespace {

// Drives find-tag through its prompt and checks the window position or the message it leaves, then
// calls the tag helpers directly on literal strings. SetUp names the tags file and sets a
// tab-separated template; the tests set the option letters before the lookups that depend on them.
// The order of lookups matters: argument 2 takes a name, while argument 4 takes none and goes on
// from the tag looked for before.
class FindTagTest : public ProcessTest {
 protected:
  void SetUp() override {
    if constexpr (!kHasTag) GTEST_SKIP() << "the reduced build has no tags";
    ProcessTest::SetUp();
    setVariable(ed(), "%tag-file", "tags");
    // Each %[^\t] takes all up to the next tab, so a search text with blanks such as /^int x;$/
    // stays one field.
    setVariable(ed(), "%tag-template", "%[^\t]\t%[^\t]\t%[^\t]");
  }
  void open(const std::string& p) {
    d.keys("C-x C-f");
    d.type(p + "\n");
    d.run();
  }
  std::string where() {
    Window* w = ed().curWindow();
    return std::string(w->buffer->name) + ":" + std::to_string(w->dotLineNo + 1);
  }
};

TEST_F(FindTagTest, ATagThatCtagsWroteIsFoundFromTheWordAtTheDot) {
  ::mkdir(path("src").c_str(), 0755);
  put(path("src/util.c"), "int helper(int x)\n{\n  return x + 1;\n}\n\nint main(void)\n{\n  return helper(1);\n}\n");
  ASSERT_EQ(std::system(("cd " + path("") + " && ctags -R src").c_str()), 0);
  setVariable(ed(), "%tag-option", "r");
  open(path("src/util.c"));
  d.press("esc > C-p C-p C-e C-b C-b C-b C-b C-b");  // on "helper" in the body of main
  run("find-tag", {});
  EXPECT_EQ(where(), "util.c:1") << d.message();
  run("find-tag", {"main"}, "C-u 2");
  EXPECT_EQ(where(), "util.c:6");
  run("find-tag", {"nothing"}, "C-u 2");
  EXPECT_EQ(d.message(), "[Can't find tag [nothing] in tag file : " + path("tags") + "]");
}

TEST_F(FindTagTest, EqualTagsAreSteppedThroughAndMissingOnesSaySo) {
  put(path("a.txt"), "one\ntwo\nthree\n");
  put(path("tags"), "dup\ta.txt\t/^one$/\ndup\ta.txt\t/^two$/\ndup\ta.txt\t/^three$/\nzed\ta.txt\t?two?\n");
  setVariable(ed(), "%tag-option", "m");
  run("find-tag", {"dup"}, "C-u 2");
  EXPECT_EQ(where(), "a.txt:1");
  run("find-tag", {}, "C-u 4");
  EXPECT_EQ(where(), "a.txt:2");
  run("find-tag", {}, "C-u 4");
  EXPECT_EQ(where(), "a.txt:3");
  run("find-tag", {}, "C-u 4");
  EXPECT_EQ(d.message(), "[No more \"dup\" tags]");
  run("find-tag", {"zed"}, "C-u 2");
  EXPECT_EQ(where(), "a.txt:2");
}

TEST_F(FindTagTest, TheTagFileIsLookedForUpTheTreeWhenAsked) {
  ::mkdir(path("deep").c_str(), 0755);
  ::mkdir(path("deep/er").c_str(), 0755);
  put(path("deep/er/x.c"), "int x;\n");
  put(path("tags"), "x\tdeep/er/x.c\t/^int x;$/\n");
  open(path("deep/er/x.c"));
  run("find-tag", {"x"}, "C-u 2");
  EXPECT_EQ(d.message(), "[no tag file : " + path("deep/er/tags") + "]");
  setVariable(ed(), "%tag-option", "c");
  run("find-tag", {"x"}, "C-u 2");
  EXPECT_EQ(where(), "x.c:1");
  run("find-tag", {"y"}, "C-u 2");
  EXPECT_EQ(d.message(), "[Failed to find tag : y]");
  // The failed search for y has also dropped x, found before it, so there is nothing to go on
  // from.
  run("find-tag", {}, "C-u 4");
  EXPECT_EQ(d.message(), "[No last tag]");
}

TEST(TagFile, SearchTextBecomesAnAnchoredLiteralExpression) {
  bool back = false;
  EXPECT_EQ(tagSearchRegex("/^int main(void)$/", &back), "^int main(void)$");
  EXPECT_FALSE(back);
  // What follows the closing delimiter is dropped, and characters special to an expression get a
  // backslash; ^ at the start and $ at the end stay anchors.
  EXPECT_EQ(tagSearchRegex("/^a[1] = *p.q + r?$/;\"\tv", &back), "^a\\[1] = \\*p\\.q \\+ r\\?$");
  // A $ before the end is plain text and is escaped; the ? delimiters ask for a backward search.
  EXPECT_EQ(tagSearchRegex("?x$y?", &back), "x\\$y");
  EXPECT_TRUE(back);
  EXPECT_EQ(tagSearchRegex("/a\\/b/", &back), "a\\/b");
}

TEST(TagFile, TemplatesReadThreeFieldsAndRefuseOtherConversions) {
  TagLine t;
  bool bad = false;
  EXPECT_TRUE(readTagLine("%s %s %[^\n]", "name file /pat tern/", t));
  EXPECT_EQ(t.search, "/pat tern/");
  EXPECT_FALSE(readTagLine("%s %d %s", "a 1 b", t, &bad));
  EXPECT_TRUE(bad);
  EXPECT_FALSE(readTagLine("%s %n %s", "a b c", t, &bad));
  EXPECT_TRUE(bad);
  // An unsorted file can miss tags; a sorted one finds each.
  std::string sorted = "a\tf\t1\nb\tf\t2\nc\tf\t3\nd\tf\t4\n";
  for (const char* tag : {"a", "b", "c", "d"})
    EXPECT_NE(findTagLine(sorted, "%s %s %s", tag, true), std::string::npos) << tag;
  // The name would sort between b and c; the search has to end with npos, not with a neighbour.
  EXPECT_EQ(findTagLine(sorted, "%s %s %s", "bb", true), std::string::npos);
}

}  // namespace
}  // namespace jo::test
