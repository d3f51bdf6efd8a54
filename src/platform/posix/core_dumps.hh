// Keeping a process's memory out of core files and debuggers.
#pragma once

namespace jo {

// No core file (the soft limit goes to 0; with the system's "suidsafe"
// setting a process that is only non-dumpable would still leave one) and no
// ptrace attach or /proc/self/mem reads by the same user. Not undone: keys
// may leave traces in freed memory.
void disableCoreDumps();

}  // namespace jo
