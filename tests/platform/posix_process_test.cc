// The system's children through the process seam: real /bin/sh commands.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/process.hh"

namespace jo {
namespace {

// Real shell commands are started through systemProcesses() and judged by what their handle gives
// back: output text, exit status, or the error string when the start fails. Most specs come from
// sh(), which the test then completes with redirects, a folder or a terminal size. Piped output is
// collected by polling in drain(), and wait() yields the status. The order matters with pipes:
// input is written and closed before draining, because a filter ends only when its input does.
ProcessSpec sh(const std::string& cmd) {
  ProcessSpec s;
  s.argv = {"/bin/sh", "-c", cmd};
  return s;
}

// Reads until the end of the output, with a limit so a fault cannot hang the test.
std::string drain(Process& p) {
  std::string all;
  char buf[4096];
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until) {
    // A negative result is the end of the output, zero means nothing has arrived yet, and a
    // positive one counts the bytes now in buf.
    long n = p.readOutput(buf, sizeof buf);
    if (n < 0) break;
    if (n == 0) {
      usleep(1000);
      continue;
    }
    all.append(buf, static_cast<size_t>(n));
  }
  return all;
}

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string fileText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(PosixProcess, PipesCarryInputAndOutputAndTheStatusComesBack) {
  struct Case {
    const char* cmd;
    const char* input;
    bool errToOut;
    const char* output;
    int code;
  } cases[] = {
      {"tr a-z A-Z", "hello\n", false, "HELLO\n", 0},           {"cat; exit 3", "x", false, "x", 3},
      {"echo out; echo err >&2", "", true, "out\nerr\n", 0},    {"echo out; echo err >&2", "", false, "out\n", 0},
      {"exec 0<&-; echo no-input", "", false, "no-input\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cmd);
    ProcessSpec s = sh(c.cmd);
    s.in = Redirect::pipe();
    s.out = Redirect::pipe();
    // Merged errors must arrive in the same pipe, giving "out\nerr\n"; discarded ones leave just
    // "out\n".
    s.err = c.errToOut ? Redirect::toOutput() : Redirect::null();
    std::string err;
    auto p = systemProcesses().start(s, err);
    ASSERT_TRUE(p) << err;
    EXPECT_TRUE(p->writeInput(c.input));
    // tr and cat read to the end of their input, so without this close they would not exit.
    p->closeInput();
    EXPECT_EQ(drain(*p), c.output);
    auto st = p->wait(-1);
    ASSERT_TRUE(st);
    EXPECT_EQ(st->code, c.code);
    EXPECT_EQ(st->signal, 0);
  }
}

TEST(PosixProcess, FilesAreRedirectedByTheRunnerNotByTheCommand) {
  // mkstemp overwrites the X's in place, so the names must be writable arrays and not string
  // constants.
  char in[] = "/tmp/jo-proc-in-XXXXXX", out[] = "/tmp/jo-proc-out-XXXXXX";
  int a = mkstemp(in), b = mkstemp(out);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  ASSERT_EQ(write(a, "b\na\n", 4), 4);
  close(a);
  close(b);
  ProcessSpec s = sh("sort");
  s.in = Redirect::file(in);
  s.out = Redirect::file(out);
  std::string err;
  auto p = systemProcesses().start(s, err);
  ASSERT_TRUE(p) << err;
  EXPECT_EQ(p->readOutput(nullptr, 0), -1);  // nothing to read: the output went to the file
  // The result file is complete only once sort has exited, so the wait comes before the
  // comparison.
  ASSERT_TRUE(p->wait(-1));
  EXPECT_EQ(fileText(out), "a\nb\n");
  unlink(in);
  unlink(out);
}

TEST(PosixProcess, AProgramThatCannotStartSaysWhy) {
  ProcessSpec s;
  s.argv = {"/nonexistent/program"};
  std::string err;
  EXPECT_FALSE(systemProcesses().start(s, err));
  EXPECT_EQ(err, "No such file or directory");
  // The program exists this time; the missing working folder alone makes the start fail, with the
  // same text.
  s = sh("true");
  s.dir = "/nonexistent/dir/";
  EXPECT_FALSE(systemProcesses().start(s, err));
  EXPECT_EQ(err, "No such file or directory");
}

TEST(PosixProcess, AWaitWithALimitReturnsAndASignalEndsTheChildAndItsChildren) {
  ProcessSpec s = sh("sleep 30 & sleep 30; echo never");
  s.out = Redirect::pipe();
  std::string err;
  auto p = systemProcesses().start(s, err);
  ASSERT_TRUE(p) << err;
  auto t0 = std::chrono::steady_clock::now();
  // The limit of 50 ms passes while the child sleeps, which gives an empty result and leaves it
  // running.
  EXPECT_FALSE(p->wait(50));
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
  p->sendSignal(SIGTERM);
  auto st = p->wait(-1);
  ASSERT_TRUE(st);
  EXPECT_EQ(st->signal, SIGTERM);
  // A death by signal folds into one number as shells do it: SIGTERM is 15, so 143.
  EXPECT_EQ(st->value(), 128 + SIGTERM);
  // The background sleep was in the same group: the pipe's write end closes.
  EXPECT_EQ(drain(*p), "");
}

TEST(PosixProcess, APtyChildSeesATerminalOfTheGivenSize) {
  // Only the output is set to a pty, yet test -t 0 requires the input to be the terminal too.
  ProcessSpec s = sh("test -t 0 && test -t 1 && stty size; read x; echo got $x");
  s.out = Redirect::pty();
  s.rows = 33;
  s.cols = 101;
  std::string err;
  auto p = systemProcesses().start(s, err);
  ASSERT_TRUE(p) << err;
  EXPECT_TRUE(p->writeInput("line\n"));
  std::string text = drain(*p);
  // A terminal may echo typed text and alter line ends, so the output is searched and not compared
  // whole.
  EXPECT_NE(text.find("33 101"), std::string::npos) << text;
  EXPECT_NE(text.find("got line"), std::string::npos) << text;
  ASSERT_TRUE(p->wait(-1));
}

TEST(PosixProcess, AHandleDroppedWhileTheChildRunsEndsIt) {
  // exec keeps the shell's process id, so the number printed by $$ is that of the sleep.
  ProcessSpec s = sh("echo $$; exec sleep 30");
  s.out = Redirect::pipe();
  std::string err;
  auto p = systemProcesses().start(s, err);
  ASSERT_TRUE(p) << err;
  std::string pidText;
  char buf[64];
  while (pidText.find('\n') == std::string::npos) {
    long n = p->readOutput(buf, sizeof buf);
    if (n < 0) break;
    if (n > 0)
      pidText.append(buf, static_cast<size_t>(n));
    else
      usleep(1000);
  }
  pid_t pid = static_cast<pid_t>(std::stol(pidText));
  p.reset();
  // Signal 0 only asks whether the process exists, and an unreaped child still would.
  EXPECT_NE(kill(pid, 0), 0);  // gone and reaped
}

}  // namespace
}  // namespace jo
