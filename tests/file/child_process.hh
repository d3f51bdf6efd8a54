// Running part of a test in a child process: for what must not touch the
// test runner (limits, redirected standard input and output) or may hang.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

namespace jo::test {

// Runs fn in a child; its exit code, or 90 + the signal that ended it.
// With seconds, the child is ended by SIGALRM if it has not finished by then
// (so 90 + SIGALRM says it did not finish).
inline int inChild(const std::function<int()>& fn, unsigned seconds = 0) {
  pid_t pid = ::fork();
  if (pid == 0) {
    if (seconds) ::alarm(seconds);
    ::_exit(fn());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 90 + WTERMSIG(status);
}

}  // namespace jo::test
