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

}  // namespace
}  // namespace jo::test
