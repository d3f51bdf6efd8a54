// Pipe, filter and shell commands with real /bin/sh children, driven by keys.
#include <gtest/gtest.h>

#include <chrono>

#include "process/buffer_output.hh"
#include "process/process_fixture.hh"
#include "macro/macro_state.hh"

namespace jo::test {
namespace {

// Runs the pipe, filter and shell commands on real programs and checks the output buffer, the
// message, macro.result and the temporary folder. Pipe output lands in a buffer of its own below a
// cd line, the command and an empty line, while a filter's output takes the place of the current
// buffer's text. The tables run their rows in one editor, so a row has to cope with what the row
// before left.
TEST_F(ProcessTest, PipeOutputStatusAndErrorsReachTheCommandBuffer) {
  struct Case {
    const char* command;
    const char* output;  // after the three header lines
    const char* result;
    const char* message;
  } cases[] = {
      {"printf 'a\\nb\\n'", "a\nb\n", "0", ""},
      {"echo x; exit 3", "x\n", "3", "[exit status 3]"},
      {"echo oops >&2; exit 2", "oops\n", "2", "[exit status 2: oops]"},
      {"no-such-program-here", "/bin/sh: 1: no-such-program-here: not found\n", "127",
       "[exit status 127: /bin/sh: 1: no-such-program-here: not found]"},
      // Standard input is empty: a reader ends at once instead of waiting.
      {"cat; echo done", "done\n", "0", ""},
      {"kill -9 $$", "", "137", "[killed by signal 9]"},
  };
  // The rows share the *command* buffer, so comparing its whole text also shows that the output of
  // the row before is gone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    run("pipe-shell-command", {c.command});
    Buffer* bp = buffer("*command*");
    ASSERT_TRUE(bp);
    EXPECT_EQ(joined(*bp), "cd " + dir + "\n" + c.command + "\n\n" + c.output);
    // The result is the exit status as text; for a child ended by a signal it is 128 plus the
    // number, so kill -9 gives 128 + 9 = 137.
    EXPECT_EQ(ed().macro.result, c.result);
    EXPECT_EQ(d.message(), c.message);
    EXPECT_TRUE(bp->hasMode(Mode::View));
    EXPECT_FALSE(bp->hasMode(Mode::Edit));
    EXPECT_EQ(bp->fileName, dir);
    EXPECT_EQ(bp->checkInvariants(), "");
    // A window that shows the output must have its dot on the first line; a window on another
    // buffer passes as it is.
    EXPECT_EQ(ed().curWindow()->buffer != bp || ed().curWindow()->dotLineNo == 0, true);
    EXPECT_TRUE(leftovers().empty());
  }
}

TEST_F(ProcessTest, PipeIntoANamedBufferRunsInTheDirectoryOfTheFile) {
  ::mkdir(path("sub").c_str(), 0755);
  put(path("sub/f.txt"), "x\n");
  d.keys("C-x C-f");
  d.type(path("sub/f.txt") + "\n");
  d.run();
  run("pipe-shell-command", {"pwd", "out"}, "C-u 0");
  Buffer* bp = buffer("out");
  ASSERT_TRUE(bp);
  // pwd prints no slash at the end, so one is added before the comparison.
  EXPECT_EQ(lines(*bp).back() + "/", path("sub/"));
}

TEST_F(ProcessTest, WithPipeStderrSetErrorsComeInOrderWithTheOutput) {
  d.term().env()["JO_PIPE_STDERR"] = "1";
  run("pipe-shell-command", {"echo one; echo two >&2; echo three"});
  Buffer* bp = buffer("*command*");
  ASSERT_TRUE(bp);
  auto l = lines(*bp);
  // Skips the three header lines. The middle echo goes to the other stream, so errors appended
  // after the output would give one, three, two.
  EXPECT_EQ(std::vector<std::string>(l.begin() + 3, l.end()), (std::vector<std::string>{"one", "two", "three"}));
}

TEST_F(ProcessTest, TheCommandCanComeFromTheFirstLineOfABuffer) {
  Buffer* src = newBufferForTest(ed(), "cmdsrc");
  appendBufferLines(ed(), *src, "echo from-buffer");
  // With this argument the answer is the name of a buffer to take the command from, not the
  // command itself.
  run("pipe-shell-command", {"cmdsrc"}, "C-u 2 5 7");
  Buffer* bp = buffer("*command*");
  ASSERT_TRUE(bp);
  EXPECT_EQ(lines(*bp).back(), "from-buffer");
  run("pipe-shell-command", {"nobuffer"}, "C-u 2 5 7");
  EXPECT_EQ(d.message(), "[nobuffer: no such buffer]");
}

TEST_F(ProcessTest, FilterReplacesTheTextOnlyWhenTheCommandGaveSomething) {
  struct Case {
    const char* command;
    const char* after;
    const char* message;
    bool changed;
  } cases[] = {
      {"sort", "apple\nbanana\ncherry\n", "", true},
      {"tr a-z A-Z", "CHERRY\nAPPLE\nBANANA\n", "", true},
      {"exit 3", "cherry\napple\nbanana\n", "[Execution failed]", false},
      {"echo bad >&2; exit 1", "cherry\napple\nbanana\n", "[Execution failed: bad]", false},
      {"no-such-filter", "cherry\napple\nbanana\n", "[Execution failed: /bin/sh: 1: no-such-filter: not found]", false},
      // Output and a failure: the output is what the user asked for.
      {"grep an; exit 1", "banana\n", "[exit status 1]", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    put(path("fruit.txt"), "cherry\napple\nbanana\n");
    Buffer* bp = load(path("fruit.txt"));
    ASSERT_TRUE(bp);
    d.keys("C-x b");
    d.type(bp->name + "\n");
    d.run();
    ASSERT_EQ(ed().curBuffer(), bp);
    run("filter-buffer", {c.command});
    EXPECT_EQ(joined(*bp), c.after);
    // The line count and every window's line numbers agree with the lines.
    EXPECT_EQ(bp->checkInvariants(), "");
    EXPECT_EQ(d.message(), c.message);
    EXPECT_EQ(bp->hasMode(Mode::Edit), c.changed);
    EXPECT_EQ(bp->fileName, path("fruit.txt"));
    EXPECT_TRUE(leftovers().empty());
    // The filter works on the buffer alone; the file on disk changes only when the buffer is
    // saved.
    EXPECT_EQ(get(path("fruit.txt")), "cherry\napple\nbanana\n");
    // Without this the next row could find the buffer already loaded, with the filtered text in
    // it, instead of the fresh fruit file.
    d.keys("C-x k");
    d.type(bp->name + "\n");
    d.press("n");
  }
}

TEST_F(ProcessTest, FilterKeepsALastLineWithoutItsLineEnd) {
  put(path("f.txt"), "b\na");
  Buffer* bp = load(path("f.txt"));
  d.keys("C-x b");
  d.type(bp->name + "\n");
  d.run();
  run("filter-buffer", {"od -c | head -1"});
  // od -c shows every byte, so a line end added to the input would appear after the a.
  EXPECT_EQ(lines(*bp).front(), "0000000   b  \\n   a");
}

TEST_F(ProcessTest, TheAbortKeyEndsACommandThatNeverEnds) {
  d.setText("keep{|}\n");
  d.keys("esc x");
  d.type("filter-buffer\nsleep 30\n");
  d.keys("C-g");
  auto t0 = std::chrono::steady_clock::now();
  d.run();
  // The limit is far below the 30 seconds of the sleep, so passing it means the child was ended
  // and not waited for.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
  EXPECT_EQ(d.text(), "keep\n");
  EXPECT_TRUE(leftovers().empty());
}

TEST_F(ProcessTest, ShellCommandGivesTheTerminalAndReportsTheStatus) {
  run("shell-command", {"exit 4"});
  EXPECT_EQ(ed().macro.result, "4");
  EXPECT_EQ(d.message(), "[exit status 4]");
  EXPECT_EQ(d.status(), 1);
  run("shell-command", {"touch made-here"});
  EXPECT_TRUE(exists(path("made-here")));
  // shell starts the program SHELL names, read when the command runs. A path that does not exist
  // fails at the start itself, so the message gives the system's reason and no exit status.
  d.term().env()["SHELL"] = "/nonexistent/shell";
  run("shell", {});
  EXPECT_EQ(d.message(), "[Cannot run /nonexistent/shell: No such file or directory]");
}

}  // namespace
}  // namespace jo::test
