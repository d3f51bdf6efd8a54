// The system side on POSIX: environment, current directory, identity.
#include "platform/posix/posix_system.hh"

#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <climits>
#include <cstdlib>

#include "platform/posix/core_dumps.hh"

namespace jo {

// Gives the editor its clock, environment, current directory and system name through plain POSIX
// calls. Failures come back as an empty optional or false, except that platformName falls back to
// "posix". String views are copied into strings first, because the C calls need a terminating
// null.
int64_t PosixSystem::nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::optional<std::string> PosixSystem::getEnv(std::string_view name) {
  const char* v = std::getenv(std::string(name).c_str());
  if (!v) return std::nullopt;
  return std::string(v);
}

bool PosixSystem::setEnv(std::string_view name, std::string_view value) {
  // The last argument replaces a value that is already set.
  return ::setenv(std::string(name).c_str(), std::string(value).c_str(), 1) == 0;
}

std::optional<std::string> PosixSystem::currentDir() {
  char buf[PATH_MAX];
  if (!::getcwd(buf, sizeof buf)) return std::nullopt;
  std::string d(buf);
  // The result ends in exactly the slash that joining a name needs: "/tmp" becomes "/tmp/", while
  // "/" stays as it is.
  if (d.back() != '/') d += '/';
  return d;
}

bool PosixSystem::changeDir(std::string_view dir) { return ::chdir(std::string(dir).c_str()) == 0; }

void PosixSystem::keepSecretsFromDumps() { disableCoreDumps(); }

std::string PosixSystem::platformName() {
  utsname u{};
  if (::uname(&u) != 0) return "posix";
  std::string s(u.sysname);
  // The cast matters because tolower is undefined for negative char values; "Linux" becomes
  // "linux".
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

}  // namespace jo
