// Files named on the command line: the first one shown, target positions,
// read-only starts.
#include "core/options.hh"
#include "file/file_fixture.hh"

namespace jo::test {
namespace {

// Starts a fresh editor for each command line over files written by put, then reads the state it
// came up in from its buffers and window; the standard input case also points descriptor 0 at a
// file while the editor starts.
TEST_F(FileTest, CommandLineFilesAndPositions) {
  put(path("one"), "1\n");
  put(path("two"), "a\nb\nc\nlong line here\n");
  put(path("three"), "3\n");
  {
    EditorDriver e;
    ASSERT_TRUE(e.start({path("one"), path("two"), path("three")}));
    EXPECT_EQ(e.ed().curBuffer()->name, "one");
    int made = 0;
    for (Buffer* bp = e.ed().buffers; bp; bp = bp->next) made += bp->hasFile();
    EXPECT_EQ(made, 3);
  }
  {
    EditorDriver e;
    ASSERT_TRUE(e.start({"+4:5", path("two")}));
    Window* wp = e.ed().curWindow();
    EXPECT_EQ(e.ed().curBuffer()->name, "two");
    EXPECT_EQ(wp->dotLineNo, 3);
    EXPECT_EQ(wp->dotOffset, 5);
  }
  {
    EditorDriver e;
    ASSERT_TRUE(e.start({"-r", path("one")}));
    EXPECT_TRUE(e.ed().curBuffer()->hasMode(Mode::View));
  }
  {
    // -k with the key attached: the file is read and written enciphered.
    EditorDriver e;
    ASSERT_TRUE(e.start({"-ksecret", path("new")}));
    Buffer* bp = e.ed().curBuffer();
    EXPECT_TRUE(bp->hasMode(Mode::Crypt));
    EXPECT_EQ(bp->cryptKey.view(), "secret");
  }
}

TEST_F(FileTest, StandardInputGoesIntoStdinBuffer) {
  if constexpr (kReducedBuild) GTEST_SKIP() << "the reduced build has no \"-\" option";
  put(path("in"), "x");
  int saved = ::dup(STDIN_FILENO);
  int fd = ::open(path("in").c_str(), O_RDONLY);
  ::dup2(fd, STDIN_FILENO);
  ::close(fd);
  EditorDriver e;
  // The result is asserted only after descriptor 0 is restored: a failed ASSERT returns at once
  // and would leave later tests reading the file.
  bool started = e.start({"-"});
  ::dup2(saved, STDIN_FILENO);
  ::close(saved);
  ASSERT_TRUE(started);
  Buffer* bp = e.ed().curBuffer();
  EXPECT_EQ(bp->name, "*stdin*");
  EXPECT_EQ(lines(*bp), std::vector<std::string>{"x"});
  // The input is "x" with no newline, so its one line carries the flag.
  EXPECT_TRUE(bp->firstLine()->flags & LINE_NO_EOL);
}

}  // namespace
}  // namespace jo::test
