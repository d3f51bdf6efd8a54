// Drives libjothnk16.so through dlopen/dlsym as a caller would.
#include "jothnk16.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Loads the library once, looks up its entry points by name and calls them through plain function
// pointers. The fixture gives each test a temporary directory and run(), which wraps a command
// line in a request. Tests judge the wait by elapsed time, the program's work by the files it
// leaves, and reaping by noChildren(). Signal settings, PATH and child processes belong to the
// whole test process, so the signal tests must restore what they change before the next test runs.
struct Library {
    void* handle = nullptr;
    JoLibMainFn libMain = nullptr;
    JoWepFn wep = nullptr;
    JoUtInitFn utInit = nullptr;
    JoUtProcFn utProc = nullptr;
};

const Library& library() {
    // The static is filled on the first call and shared by all tests; the handle stays open until
    // the process ends. After a failed load every pointer is null, which SetUp() turns into a test
    // failure.
    static Library lib = [] {
        Library l;
        const char* path = std::getenv("JOTHNK16_LIBRARY");
        // RTLD_NOW makes an unresolved symbol fail here, at load, and not in the middle of a later
        // call.
        l.handle = dlopen(path ? path : JOTHNK16_PATH, RTLD_NOW | RTLD_LOCAL);
        if (l.handle == nullptr) return l;
        l.libMain = reinterpret_cast<JoLibMainFn>(dlsym(l.handle, "LIBMAIN"));
        l.wep = reinterpret_cast<JoWepFn>(dlsym(l.handle, "WEP"));
        l.utInit = reinterpret_cast<JoUtInitFn>(dlsym(l.handle, "UTINIT"));
        l.utProc = reinterpret_cast<JoUtProcFn>(dlsym(l.handle, "UTPROC"));
        return l;
    }();
    return lib;
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Adds user and system time. With RUSAGE_SELF the time used by child processes is not included.
double cpuSeconds(int who) {
    rusage ru{};
    getrusage(who, &ru);
    auto tv = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return tv(ru.ru_utime) + tv(ru.ru_stime);
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// With WNOHANG, waitpid gives 0 while a child still runs and a process id for one that ended
// unreaped, so only -1 with ECHILD means that no child is left.
bool noChildren() { return waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD; }

class Thunk16 : public ::testing::Test {
protected:
    void SetUp() override {
        const Library& lib = library();
        ASSERT_NE(lib.handle, nullptr) << dlerror();
        ASSERT_NE(lib.utProc, nullptr);
        // mkdtemp writes the final name into its argument, so this must be a writable array.
        char tmpl[] = "/tmp/thunk16.XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        // TearDown() runs even when SetUp() stopped early, and then the directory name is still
        // empty.
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }

    int32_t run(const std::string& line, uint32_t function = JOTHNK16_RUN_AND_WAIT) {
        // The request only borrows the line's characters, which stay valid until the call returns.
        JoThunkRequest req{line.c_str(), 1};
        return library().utProc(&req, function);
    }

    fs::path dir_;
};

TEST_F(Thunk16, FixedExports) {
    const Library& lib = library();
    ASSERT_TRUE(lib.libMain && lib.wep && lib.utInit);
    EXPECT_EQ(lib.libMain(), 1);
    EXPECT_EQ(lib.wep(0), 1);
    EXPECT_EQ(lib.utInit(reinterpret_cast<JoThunkCallback>(&noChildren), nullptr), 1);
    EXPECT_EQ(lib.utInit(nullptr, nullptr), 1);
}

TEST_F(Thunk16, InternalsAreNotExported) {
    // The string is the mangled form of jo::thunk16::runAndWait(const char*). It has to follow a
    // change of name or parameters, since an outdated name also yields null.
    EXPECT_EQ(dlsym(library().handle, "_ZN2jo7thunk1610runAndWaitEPKc"), nullptr);
}

TEST_F(Thunk16, CannotStartReturnsZeroAtOnce) {
    fs::path plain = dir_ / "not-executable";
    // A file created this way has no execute permission, so it cannot be started although its
    // contents are a valid script.
    std::ofstream(plain) << "#!/bin/sh\ntrue\n";
    const std::string cases[] = {
        "",
        "   \t ",
        "\"\"",
        "jotter-no-such-program-here",
        "jotter-no-such-program-here with args",
        "/nonexistent/dir/prog",
        plain.string(),
        "/",
        "sh -c 'true",  // open quote
    };
    for (const auto& line : cases) {
        auto start = Clock::now();
        EXPECT_EQ(run(line), 0) << "[" << line << "]";
        EXPECT_LT(seconds(Clock::now() - start), 0.5) << line;
    }
    EXPECT_TRUE(noChildren());
}

TEST_F(Thunk16, MissingRequestOrLineReturnsZero) {
    EXPECT_EQ(library().utProc(nullptr, JOTHNK16_RUN_AND_WAIT), 0);
    JoThunkRequest req{nullptr, 0};
    EXPECT_EQ(library().utProc(&req, JOTHNK16_RUN_AND_WAIT), 0);
}

TEST_F(Thunk16, OtherFunctionCodesStartNothing) {
    fs::path marker = dir_ / "marker";
    std::string line = "touch " + marker.string();
    for (uint32_t code : {0u, 2u, 3u, 0x10001u, 0xFFFFFFFFu}) {
        EXPECT_EQ(run(line, code), -1) << code;
        // A null request gives -1 here but 0 with the run-and-wait code, so an unknown code takes
        // precedence over a missing request.
        EXPECT_EQ(library().utProc(nullptr, code), -1) << code;
    }
    EXPECT_TRUE(noChildren());
    // Gives a program started by mistake, even one that is no longer a child, time to create the
    // marker.
    usleep(200 * 1000);
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(Thunk16, ProgramThatEndsAtOnceReturnsOneAndIsReaped) {
    // Exit status and manner of death do not matter, only that it ran.
    for (const char* line : {"true", "false", "sh -c 'exit 3'", "sh -c 'kill -9 $$'"}) {
        EXPECT_EQ(run(line), 1) << line;
        EXPECT_TRUE(noChildren()) << line;
    }
}

TEST_F(Thunk16, WaitsForTheProgramWithoutBurningCpu) {
    // The sleeping program's time is not counted, so a wait that polled in a busy loop for the
    // whole second would exceed the 0.2 limit.
    double cpuBefore = cpuSeconds(RUSAGE_SELF);
    auto start = Clock::now();
    EXPECT_EQ(run("sleep 1"), 1);
    double elapsed = seconds(Clock::now() - start);
    double cpu = cpuSeconds(RUSAGE_SELF) - cpuBefore;
    EXPECT_GE(elapsed, 0.95);
    EXPECT_LT(cpu, 0.2);
    EXPECT_TRUE(noChildren());
}

TEST_F(Thunk16, QuotedArgumentsArriveIntact) {
    fs::path out = dir_ / "out";
    std::string o = out.string();
    // In the second case the "sh" after the script becomes $0, so "$@" begins at "a b". printf
    // repeats its format for each argument, which makes the empty one visible as "[]".
    struct Case {
        std::string line;
        std::string expect;
    } cases[] = {
        {"sh -c 'echo \"a b\" > " + o + "'", "a b\n"},
        {"sh -c 'printf \"[%s]\" \"$@\" > " + o + "' sh \"a b\" 'c  d' e\"f g\"h '' \\$HOME",
         "[a b][c  d][ef gh][][$HOME]"},
    };
    for (const auto& c : cases) {
        // Without this, a program that wrote nothing could pass on the previous case's output.
        fs::remove(out);
        EXPECT_EQ(run(c.line), 1) << c.line;
        EXPECT_EQ(readFile(out), c.expect) << c.line;
    }
}

TEST_F(Thunk16, ProgramIsFoundAlongPath) {
    fs::path bin = dir_ / "bin";
    fs::create_directory(bin);
    fs::path prog = bin / "jotter-thunk-probe";
    fs::path out = dir_ / "out";
    std::ofstream(prog) << "#!/bin/sh\necho found \"$1\" > " << out.string() << "\n";
    fs::permissions(prog, fs::perms::owner_all);

    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    int32_t result = run("jotter-thunk-probe x");
    setenv("PATH", oldPath.c_str(), 1);

    EXPECT_EQ(result, 1);
    EXPECT_EQ(readFile(out), "found x\n");
}

// The caller's own signal arrangements must neither cut the wait short nor
// leak into the program.
TEST_F(Thunk16, SurvivesCallerSignalSetup) {
    // SIGCHLD ignored: the kernel reaps the child, the wait must still last.
    struct sigaction ign{}, oldChld{};
    ign.sa_handler = SIG_IGN;
    sigaction(SIGCHLD, &ign, &oldChld);
    auto start = Clock::now();
    // With SIGCHLD ignored, a plain waitpid fails with ECHILD once the child is gone, yet the
    // expected result is still 1.
    EXPECT_EQ(run("sleep 0.3"), 1);
    EXPECT_GE(seconds(Clock::now() - start), 0.28);
    sigaction(SIGCHLD, &oldChld, nullptr);

    // A handler without SA_RESTART interrupts waitpid several times.
    struct sigaction tick{}, oldAlrm{};
    tick.sa_handler = [](int) {};
    sigaction(SIGALRM, &tick, &oldAlrm);
    // The first tick comes after 50 ms and the rest at the same interval, so a 0.4 second wait is
    // interrupted about seven times.
    itimerval every{{0, 50 * 1000}, {0, 50 * 1000}}, off{};
    setitimer(ITIMER_REAL, &every, nullptr);
    start = Clock::now();
    EXPECT_EQ(run("sleep 0.4"), 1);
    EXPECT_GE(seconds(Clock::now() - start), 0.38);
    // The timer stops before the old handler returns, because a late SIGALRM under the default
    // action would end the test process.
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &oldAlrm, nullptr);
}

TEST_F(Thunk16, ProgramStartsWithDefaultSignals) {
    fs::path out = dir_ / "alive";
    struct sigaction ign{}, oldInt{};
    ign.sa_handler = SIG_IGN;
    // Ignored signals and the blocked mask both survive exec, unlike handlers, so the library has
    // to reset them for the program.
    sigaction(SIGINT, &ign, &oldInt);
    sigset_t term, oldMask;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigprocmask(SIG_BLOCK, &term, &oldMask);

    // Each kill ends the shell unless the caller's settings were inherited.
    EXPECT_EQ(run("sh -c 'kill -INT $$; echo int > " + out.string() + "'"), 1);
    // Appending keeps the first shell's line, so the failure message can show which of the two
    // signals was held back.
    EXPECT_EQ(run("sh -c 'kill -TERM $$; echo term >> " + out.string() + "'"), 1);

    sigprocmask(SIG_SETMASK, &oldMask, nullptr);
    sigaction(SIGINT, &oldInt, nullptr);
    EXPECT_FALSE(fs::exists(out)) << readFile(out);
}

}  // namespace
