// Starting a program and blocking until it has ended.
#include "run_and_wait.hh"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <vector>

#include "command_words.hh"

extern char** environ;

namespace jo::thunk16 {
namespace {

// The caller may have signals ignored or blocked for its own reasons (an
// editor ignores SIGPIPE, blocks what it handles through a pipe); a program
// it starts must not inherit that.
class CleanSignalsAttr {
public:
    CleanSignalsAttr() {
        ok_ = posix_spawnattr_init(&attr_) == 0;
        if (!ok_) return;
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        ok_ = posix_spawnattr_setsigmask(&attr_, &none) == 0 &&
              posix_spawnattr_setsigdefault(&attr_, &all) == 0 &&
              posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
    }
    ~CleanSignalsAttr() {
        if (ok_) posix_spawnattr_destroy(&attr_);
    }
    CleanSignalsAttr(const CleanSignalsAttr&) = delete;
    CleanSignalsAttr& operator=(const CleanSignalsAttr&) = delete;

    // nullptr leaves the caller's settings in place rather than failing.
    const posix_spawnattr_t* get() const { return ok_ ? &attr_ : nullptr; }

private:
    posix_spawnattr_t attr_;
    bool ok_ = false;
};

}  // namespace

int runAndWait(const char* commandLine) {
    if (commandLine == nullptr) return 0;
    auto words = splitCommandWords(commandLine);
    if (!words || words->empty() || (*words)[0].empty()) return 0;

    std::vector<char*> argv;
    argv.reserve(words->size() + 1);
    for (auto& w : *words) argv.push_back(w.data());
    argv.push_back(nullptr);

    // posix_spawnp reports a failed exec (missing program, no permission)
    // as its result, so a start failure never looks like a program that
    // ran and exited 127.
    CleanSignalsAttr attr;
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, attr.get(), argv.data(), environ) != 0) return 0;

    // Blocking in waitpid is the yield: the process sleeps in the kernel
    // until the child ends. ECHILD means someone else reaped it (SIGCHLD
    // ignored, or a reaping handler), which still means it has ended.
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) break;
    }
    return 1;
}

}  // namespace jo::thunk16
