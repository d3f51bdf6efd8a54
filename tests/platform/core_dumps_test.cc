// Core dumps off: in a child, so the test program itself keeps its own.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/posix/core_dumps.hh"

namespace jo::test {
namespace {

TEST(CoreDumps, NoCoreFileAndNotDumpable) {
  pid_t pid = ::fork();
  if (pid == 0) {
    struct rlimit big{RLIM_INFINITY, RLIM_INFINITY};
    ::setrlimit(RLIMIT_CORE, &big);
    disableCoreDumps();
    struct rlimit rl{};
    ::getrlimit(RLIMIT_CORE, &rl);
    ::_exit(rl.rlim_cur == 0 && ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 0 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace jo::test
