// Ending on a signal or a closed terminal: every changed buffer's "name#" is
// written whole, once, the exit status says which signal, and no temporary
// file is left. The editor runs in a child process so its exit can be seen.
#include <dirent.h>

#include <algorithm>
#include <csignal>

#include "file/file_fixture.hh"
#include "file/file_state.hh"

namespace jo::test {
namespace {

std::string numbered(const std::string& tag, int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += tag + " " + std::to_string(i) + "\n";
  return s;
}

std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> out;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") out.emplace_back(e->d_name);
    ::closedir(d);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Runs fn in a child process; the wait status.
int inChild(const std::function<void()>& fn) {
  pid_t pid = ::fork();
  if (pid == 0) {
    fn();
    ::_exit(0);  // fn did not end the editor
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

TEST_F(FileTest, ClosedTerminalSavesEveryChangedBufferOnce) {
  const struct {
    const char* what;
    int signal;
    int lines;
    bool duringTimedSave;  // the hangup comes while a timed auto-save writes
  } cases[] = {
      {"closed terminal, 99 lines", SIGHUP, 99, false},
      {"closed terminal, 250 lines", SIGHUP, 250, false},
      {"terminated, 1000 lines", SIGTERM, 1000, false},
      {"closed during a timed auto-save", SIGHUP, 250, true},
  };
  int row = 0;
  for (const auto& c : cases) {
    std::string sub = path("r" + std::to_string(row++) + "/");
    ::mkdir(sub.c_str(), 0755);
    put(sub + "a.txt", numbered("a", c.lines));
    put(sub + "b.txt", numbered("b", c.lines));
    int status = inChild([&] {
      ed().settings.file.autoTime = 5;
      ed().globalModes.set(Mode::Autosv);
      for (const char* leaf : {"a.txt", "b.txt"}) {
        d.keys("C-x C-f");
        d.type(sub + leaf + "\n");
        d.keys("\"X\"");
      }
      d.run();
      if (c.duringTimedSave) {
        // Typed, then left alone: the terminal closes as the timer fires.
        d.term().hangUp(c.signal, d.term().nowMs() + 5000);
        keyAt(d.term().nowMs() + 6000, KeyCode(0x06));
      } else {
        d.term().hangUp(c.signal);
        d.keys("C-f");
      }
      d.run();
    });
    ASSERT_TRUE(WIFEXITED(status)) << c.what << ": died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal) << c.what;
    EXPECT_EQ(get(sub + "a.txt#"), "X" + numbered("a", c.lines)) << c.what;
    EXPECT_EQ(get(sub + "b.txt#"), "X" + numbered("b", c.lines)) << c.what;
    EXPECT_EQ(entries(sub), (std::vector<std::string>{"a.txt", "a.txt#", "b.txt", "b.txt#"})) << c.what;
  }
}

TEST_F(FileTest, ABufferThatWouldAskForAKeyDoesNotHoldUpTheOthers) {
  if (!kHasCry) GTEST_SKIP() << "no encryption in this build";
  put(path("a.txt"), "a\n");
  put(path("b.txt"), "b\n");
  int status = inChild([&] {
    for (const char* leaf : {"a.txt", "b.txt"}) {
      d.keys("C-x C-f");
      d.type(path(leaf) + "\n");
      d.keys("\"X\"");
    }
    d.run();
    // Enciphered, but no key given yet: its auto-save would have to ask.
    findBuffer(ed(), "a.txt", 0)->modes.set(Mode::Crypt);
    d.term().hangUp(SIGHUP);
    d.keys("C-f");
    d.run();
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGHUP);
  EXPECT_EQ(get(path("b.txt#")), "Xb\n");
  EXPECT_FALSE(exists(path("a.txt#")));
}

// Waits that read the terminal themselves hand a signal on.
TEST_F(FileTest, ATerminateSignalDuringAWaitIsServed) {
  const struct {
    const char* what;
    const char* keys;
    const char* typed;
  } cases[] = {
      // A name this build cannot read: the message pauses.
      {"a pausing message", "C-x C-f", "http://example.org/x\n"},
      {"command-wait", "esc 5 0 0 0 esc x", "command-wait\n"},
  };
  int row = 0;
  for (const auto& c : cases) {
    std::string file = path("w" + std::to_string(row++) + ".txt");
    put(file, "text\n");
    int status = inChild([&] {
      d.keys("C-x C-f");
      d.type(file + "\n");
      d.keys("\"X\"");
      d.keys(c.keys);
      d.type(c.typed);
      InputEvent ev;
      ev.kind = InputEvent::Kind::Hangup;
      ev.signal = SIGTERM;
      d.term().pushEventAt(d.term().nowMs() + 100, ev);
      d.run();
    });
    ASSERT_TRUE(WIFEXITED(status)) << c.what;
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM) << c.what;
    EXPECT_EQ(get(file + "#"), "Xtext\n") << c.what;
  }
}

}  // namespace
}  // namespace jo::test
