// The process commands over the in-memory process seam: what they start,
// where its streams go, and what they do with what it gives back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/virtual/virtual_processes.hh"
#include "process/process_fixture.hh"
#include "process/shell_quote.hh"
#include "macro/macro_state.hh"

namespace jo::test {
namespace {

// Binds a VirtualProcesses to the driver's terminal, so that a lambda chooses the Outcome of each
// child, then checks the recorded ProcessSpec, the text, the message and the files left over. The
// binding has to come before the command runs. The last test leaves the seam and hands quoted
// names to a real shell.
TEST_F(ProcessTest, FilterHandsTheTextOverInAPrivateTemporaryFile) {
  std::string seenInput;
  mode_t seenMode = 0;
  VirtualProcesses procs([&](const ProcessSpec& s, const std::string& input) {
    seenInput = input;
    struct stat st;
    // The mode is taken while the command runs, because the file is gone once the filter is done.
    // The mask drops the file-type bits, leaving 0600 to compare.
    if (::stat(s.in.path.c_str(), &st) == 0) seenMode = st.st_mode & 07777;
    return VirtualProcesses::Outcome{"filtered\n", "", {}, false, ""};
  });
  d.term().bindProcesses(&procs);
  d.setText("one\ntwo{|}\n");
  run("filter-buffer", {"my filter 'x'"});
  ASSERT_EQ(procs.started().size(), 1u);
  const ProcessSpec& s = procs.started()[0];
  EXPECT_EQ(s.argv, (std::vector<std::string>{"/bin/sh", "-c", "my filter 'x'"}));
  EXPECT_EQ(s.in.kind, Redirect::Kind::File);
  EXPECT_EQ(s.out.kind, Redirect::Kind::File);
  // rfind with position 0 tries the start only, so this is a prefix test: the file was made under
  // TMPDIR.
  EXPECT_EQ(s.in.path.rfind(path("tmp/"), 0), 0u);
  EXPECT_EQ(seenInput, "one\ntwo\n");
  EXPECT_EQ(seenMode, 0600u);
  EXPECT_EQ(d.text(), "filtered\n");
  EXPECT_TRUE(leftovers().empty());
}

TEST_F(ProcessTest, AChildThatCannotStartLeavesTextAndNoFiles) {
  VirtualProcesses procs([](const ProcessSpec&, const std::string&) {
    VirtualProcesses::Outcome o;
    o.startError = "Resource temporarily unavailable";
    return o;
  });
  d.term().bindProcesses(&procs);
  d.setText("text{|}\n");
  run("filter-buffer", {"sort"});
  EXPECT_EQ(d.text(), "text\n");
  EXPECT_EQ(d.message(), "[Execution failed: Resource temporarily unavailable]");
  run("pipe-shell-command", {"ls"});
  EXPECT_EQ(d.message(), "[Cannot run ls: Resource temporarily unavailable]");
  EXPECT_TRUE(leftovers().empty());
}

TEST_F(ProcessTest, TheAbortKeySignalsAChildThatRunsOn) {
  VirtualProcesses procs([](const ProcessSpec&, const std::string&) {
    VirtualProcesses::Outcome o;
    o.runsUntilKilled = true;
    return o;
  });
  d.term().bindProcesses(&procs);
  d.setText("text{|}\n");
  d.keys("esc x");
  d.type("pipe-shell-command\nforever\n");
  // Queued behind the command, so the key is waiting while the child runs; this child ends only
  // when it is signalled.
  d.keys("C-g");
  d.run();
  ASSERT_EQ(procs.started().size(), 1u);
  EXPECT_EQ(procs.signals(0), std::vector<int>{SIGTERM});
  // A child ended by a signal gives 128 plus the signal number: 128 + 15 = 143 for SIGTERM.
  EXPECT_EQ(ed().macro.result, std::to_string(128 + SIGTERM));
  EXPECT_TRUE(leftovers().empty());
}

TEST(ShellQuote, AnyNameIsOneWordThatRunsNothing) {
  const char* names[] = {"plain", "with space", "it's", "a;b", "$(touch x)", "`touch x`",
                         "a|b",   "a>b",        "-rf",  "",    "''",         "\\"};
  for (const char* n : names) {
    SCOPED_TRACE(n);
    // printf uses its format again for each further word, so a name that fell apart would show:
    // "with space" would print as "withspace".
    std::string cmd = "printf %s " + shellQuote(n);
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    char buf[256] = {};
    size_t got = std::fread(buf, 1, sizeof buf - 1, p);
    ::pclose(p);
    EXPECT_EQ(std::string(buf, got), n);
  }
}

}  // namespace
}  // namespace jo::test
