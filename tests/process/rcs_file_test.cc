// rcs-file: the revision-control command strings run on the current file,
// its name quoted as one word whatever it holds.
#include <gtest/gtest.h>

#include "core/build_options.hh"
#include "macro/variables.hh"
#include "process/process_fixture.hh"

namespace jo::test {
namespace {

class RcsFileTest : public ProcessTest {
 protected:
  void SetUp() override {
    if constexpr (!kHasRcs) GTEST_SKIP() << "the reduced build has no revision control";
    ProcessTest::SetUp();
  }
  void open(const std::string& p) {
    d.keys("C-x C-f");
    d.type(p + "\n");
    d.run();
  }
};

TEST_F(RcsFileTest, AReadOnlyFileWithoutARevisionFileJustBecomesEditable) {
  put(path("ro.txt"), "text\n");
  ::chmod(path("ro.txt").c_str(), 0444);
  open(path("ro.txt"));
  ed().curBuffer()->modes.set(Mode::View);
  setVariable(ed(), "$rcs-file", "RCS/%f,v");
  setVariable(ed(), "$rcs-cou-com", "touch ran-something");
  run("rcs-file", {});
  EXPECT_FALSE(ed().curBuffer()->hasMode(Mode::View));
  EXPECT_FALSE(exists(path("ran-something")));
}

TEST_F(RcsFileTest, TheCheckInCommandGetsTheNameAndMessageAsOneWordEach) {
  const std::string name = "a b;$(touch pwned)`touch pwned2`'|>-x.txt";
  put(path(name), "one\ntwo\n");
  // A name the prompt would not take as typed: the buffer is shown directly.
  Buffer* bp = load(path(name));
  ASSERT_TRUE(bp);
  showBuffer(ed(), *ed().curWindow(), *bp);
  setVariable(ed(), "$rcs-file", "%f,v");
  setVariable(ed(), "$rcs-cif-com", "cp -- %f %f,v && printf '%s\\n' %m");
  d.press("C-n");
  run("rcs-file", {"first $(touch pwned3) 'msg'"});
  EXPECT_EQ(get(path(name + ",v")), "one\ntwo\n");
  for (const char* p : {"pwned", "pwned2", "pwned3"}) EXPECT_FALSE(exists(path(p))) << p;
  Buffer* out = buffer("*rcs*");
  ASSERT_TRUE(out);
  EXPECT_EQ(lines(*out).back(), "first $(touch pwned3) 'msg'");
  // The file is read again and the dot is back on its line.
  EXPECT_EQ(ed().curWindow()->dotLineNo, 1);
  EXPECT_EQ(d.text(), "one\ntwo\n");
  EXPECT_TRUE(leftovers().empty());
}

TEST_F(RcsFileTest, WhatIsNotSetIsSaid) {
  run("rcs-file", {});
  EXPECT_EQ(d.message(), "No file name!");
  put(path("f.txt"), "x\n");
  open(path("f.txt"));
  run("rcs-file", {});
  EXPECT_EQ(d.message(), "[rcs ci or cif command not set]");
  run("rcs-file", {}, "C-u - 1");
  EXPECT_EQ(d.message(), "[rcs file not found - cannot unedit]");
}

// Under git the file's own directory chooses the commands: nothing is set.
class GitRcsTest : public RcsFileTest {
 protected:
  void SetUp() override {
    RcsFileTest::SetUp();
    if (IsSkipped()) return;
    for (const char* v : {"GIT_AUTHOR_NAME", "GIT_COMMITTER_NAME", "GIT_AUTHOR_EMAIL", "GIT_COMMITTER_EMAIL"})
      d.term().env()[v] = "tester";
    d.term().env()["GIT_CONFIG_NOSYSTEM"] = "1";
    ::mkdir(path("repo").c_str(), 0700);
    ::mkdir(path("repo/sub").c_str(), 0700);
    ASSERT_EQ(sh("git init -q"), 0);
  }
  int sh(const std::string& c, const std::string& out = "/dev/null") {
    std::string env = "GIT_AUTHOR_NAME=t GIT_AUTHOR_EMAIL=t GIT_COMMITTER_NAME=t GIT_COMMITTER_EMAIL=t ";
    return std::system(("cd '" + path("repo") + "' && " + env + c + " >'" + out + "' 2>/dev/null").c_str());
  }
  std::string git(const std::string& args) {
    sh("git " + args, path("git.out"));
    return get(path("git.out"));
  }
};

TEST_F(GitRcsTest, CheckInDiffAndUneditOfAFileInASubdirectory) {
  const std::string name = "-n a b;$(touch pwned)'.txt";
  put(path("repo/sub/" + name), "one\n");
  Buffer* bp = load(path("repo/sub/" + name));
  ASSERT_TRUE(bp);
  showBuffer(ed(), *ed().curWindow(), *bp);
  // The first check-in adds the file.
  run("rcs-file", {"first `touch pwned2`"});
  EXPECT_EQ(git("log --format=%s"), "first `touch pwned2`\n");
  EXPECT_EQ(git("ls-files sub"), "sub/" + name + "\n");
  // A change, saved: the diff shows it and leaves the buffer alone.
  d.type("zero\n");
  d.keys("C-x C-s");
  d.run();
  run("rcs-file", {}, "C-u 0");
  Buffer* out = buffer("*rcs*");
  ASSERT_TRUE(out);
  EXPECT_NE(joined(*out).find("+zero"), std::string::npos) << joined(*out);
  EXPECT_EQ(d.text(), "zero\none\n");
  // Undoing the edit puts back what was checked in.
  run("rcs-file", {}, "C-u - 1");
  EXPECT_EQ(get(path("repo/sub/" + name)), "one\n");
  EXPECT_EQ(d.text(), "one\n");
  // The output buffer, named after the directory, is no file to check out.
  Buffer* rcs = buffer("*rcs*");
  showBuffer(ed(), *ed().curWindow(), *rcs);
  std::string shown = joined(*rcs);
  run("rcs-file", {"x"});
  EXPECT_EQ(d.message(), "No file name!");
  EXPECT_EQ(joined(*rcs), shown);
  for (const char* p : {"pwned", "pwned2"}) EXPECT_FALSE(exists(path("repo/sub/") + p)) << p;
  EXPECT_TRUE(leftovers().empty());
}

TEST_F(GitRcsTest, AMissingFileIsNotCheckedOutUnderGit) {
  put(path("repo/gone.txt"), "kept\n");
  ASSERT_EQ(sh("git add gone.txt && git commit -q -m x"), 0);
  ::unlink(path("repo/gone.txt").c_str());
  open(path("repo/gone.txt"));
  EXPECT_EQ(d.message(), "[New file " + path("repo/gone.txt") + "]");
  EXPECT_FALSE(exists(path("repo/gone.txt")));
}

TEST_F(RcsFileTest, AFileWithOnlyARevisionFileIsCheckedOutWhenFound) {
  ::mkdir(path("RCS").c_str(), 0700);
  put(path("RCS/only.txt,v"), "from the revision\n");
  // The RCS directory alone tells where the revision file is.
  setVariable(ed(), "$rcs-co-com", "cp RCS/%f,v %f");
  open(path("only.txt"));
  EXPECT_EQ(d.text(), "from the revision\n");
  EXPECT_EQ(get(path("only.txt")), "from the revision\n");
  // Without a revision file a new name stays new.
  open(path("other.txt"));
  EXPECT_EQ(d.text(), "");
  EXPECT_FALSE(exists(path("other.txt")));
}

}  // namespace
}  // namespace jo::test
