// Interactive pipes: a real child on a pty, its output served as the wait
// loop serves it, input typed in its buffer, its end reported there.
#include "process/ipipe.hh"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "platform/virtual/virtual_processes.hh"
#include "process/process_fixture.hh"
#include "process/process_state.hh"
#include "input/input_state.hh"

namespace jo::test {
namespace {

class IpipeTest : public ProcessTest {
 protected:
  // Serves the children as the wait for keys does, until the buffer shows
  // want (or ten seconds pass).
  bool serveUntil(const std::string& want) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
      if (ed().input.serviceChildren) ed().input.serviceChildren(ed());
      Buffer* bp = buffer("*icommand*");
      if (bp && joined(*bp).find(want) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
};

TEST_F(IpipeTest, OutputArrivesWhileTheUserTypesAndTheEndIsReported) {
  run("ipipe-shell-command", {"echo hi; read x; echo got $x; exit 5"});
  ASSERT_TRUE(serveUntil("hi\n")) << (buffer("*icommand*") ? joined(*buffer("*icommand*")) : "none") << d.message();
  Buffer* bp = buffer("*icommand*");
  ASSERT_TRUE(bp);
  ASSERT_EQ(ed().curBuffer(), bp);
  d.type("abc\n");
  d.run();
  ASSERT_TRUE(serveUntil("[Process exit status 5]"));
  EXPECT_EQ(joined(*bp),
            "cd " + dir + "\necho hi; read x; echo got $x; exit 5\n\nhi\nabc\ngot abc\n[Process exit status 5]\n");
  EXPECT_FALSE(ipipeOf(ed(), bp));
}

TEST_F(IpipeTest, TheKillKeyInterruptsTheChild) {
  run("ipipe-shell-command", {"echo ready; sleep 30"});
  ASSERT_TRUE(serveUntil("ready"));
  d.press("C-c");
  ASSERT_TRUE(serveUntil("[Process ")) << joined(*buffer("*icommand*"));
  // The interrupt ends sleep; the shell either was it (exec) or reports it.
  std::string end = lines(*buffer("*icommand*")).back();
  EXPECT_TRUE(end == "[Process killed by signal 2]" || end == "[Process exit status 130]") << end;
}

TEST_F(IpipeTest, TwoRunAtOnceEachIntoItsOwnBuffer) {
  // Both stay long enough to be seen running together on a loaded machine.
  run("ipipe-shell-command", {"echo one; sleep 1; echo one-done", "first"}, "C-u 0");
  run("ipipe-shell-command", {"echo two; sleep 1", "second"}, "C-u 0");
  EXPECT_EQ(processState(ed()).running.size(), 2u);
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!processState(ed()).running.empty() && std::chrono::steady_clock::now() < until) {
    ed().input.serviceChildren(ed());
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(lines(*buffer("first"))[4], "one-done");
  EXPECT_EQ(lines(*buffer("second"))[3], "two");
}

TEST_F(IpipeTest, AChildWhoseBufferIsDeletedIsEnded) {
  VirtualProcesses procs([](const ProcessSpec&, const std::string&) {
    VirtualProcesses::Outcome o;
    o.runsUntilKilled = true;
    return o;
  });
  d.term().bindProcesses(&procs);
  run("ipipe-shell-command", {"forever", "pipebuf"}, "C-u 0");
  ASSERT_EQ(procs.started().size(), 1u);
  EXPECT_EQ(procs.started()[0].out.kind, Redirect::Kind::Pty);
  d.press("C-x b");
  d.type("*scratch*\n");
  d.run();
  d.press("C-x 1");
  run("delete-buffer", {"pipebuf", "y"});
  ASSERT_FALSE(buffer("pipebuf")) << d.message();
  ed().input.serviceChildren(ed());
  EXPECT_TRUE(processState(ed()).running.empty());
}

}  // namespace
}  // namespace jo::test
