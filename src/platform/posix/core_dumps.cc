// Core dumps off while file keys are in memory.
#include "platform/posix/core_dumps.hh"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace jo {

void disableCoreDumps() {
  struct rlimit rl {};
  if (::getrlimit(RLIMIT_CORE, &rl) == 0) {
    rl.rlim_cur = 0;
    ::setrlimit(RLIMIT_CORE, &rl);
  }
  ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

}  // namespace jo
