// Limiting a test child's address space, so that running out of memory can
// be tested and a read that never ends cannot swamp the machine.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define JO_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define JO_SANITIZED 1
#endif
#endif

namespace jo::test {

// A sanitizer reserves more address space than any limit would leave.
#ifdef JO_SANITIZED
inline constexpr bool kCanLimitMemory = false;
#else
inline constexpr bool kCanLimitMemory = true;
#endif

// Limits the address space to what is in use now plus headroom (the soft
// limit only, so that it can be lifted again); false when it cannot.
inline bool limitMemory(size_t headroom) {
  if (!kCanLimitMemory) return false;
  long pages = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  if (pages <= 0) return false;
  rlimit rl{};
  if (::getrlimit(RLIMIT_AS, &rl) != 0) return false;
  rlim_t wanted = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + headroom;
  // A lower hard limit is as good a limit.
  rl.rlim_cur = rl.rlim_max != RLIM_INFINITY && rl.rlim_max < wanted ? rl.rlim_max : wanted;
  return ::setrlimit(RLIMIT_AS, &rl) == 0;
}

inline void liftMemoryLimit() {
  rlimit rl{};
  ::getrlimit(RLIMIT_AS, &rl);
  rl.rlim_cur = rl.rlim_max;
  ::setrlimit(RLIMIT_AS, &rl);
}

}  // namespace jo::test
