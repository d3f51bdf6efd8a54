// Child programs on POSIX: fork and exec with the streams the editor chose,
// pipes and pseudo-terminals read without blocking, waits through a pidfd.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/process.hh"

namespace jo {
namespace {

// Starts child programs and talks to them through non-blocking pipes or a pseudo-terminal.
// PosixRunner::start opens the streams, forks, and learns over a close-on-exec pipe whether the
// exec worked; childSide does the child's half. On success the parent's ends move into a
// PosixProcess, which queues input, reads output, sends signals and reaps the child. Its ended_
// flag guards the pid: once the child is reaped, no more signals or waits use that number.
void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

void setNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

// A pidfd polls as readable when the process ends. With -1, from an old kernel or old headers,
// wait() falls back to short sleeps.
int pidfdOpen(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

// Empty for a state change that is not an end, so wait() keeps going.
std::optional<ExitStatus> statusOf(int st) {
  ExitStatus es;
  if (WIFEXITED(st))
    es.code = WEXITSTATUS(st);
  else if (WIFSIGNALED(st))
    es.signal = WTERMSIG(st);
  else
    return std::nullopt;
  return es;
}

class PosixProcess final : public Process {
 public:
  PosixProcess(pid_t pid, int in, int out, bool ownGroup, bool pty)
      : pid_(pid), in_(in), out_(out), ownGroup_(ownGroup), pty_(pty) {
    pidfd_ = pidfdOpen(pid);
  }
  ~PosixProcess() override {
    // A child still running is killed and then reaped without a time limit, so it does not stay
    // behind as a zombie.
    if (!ended_) {
      sendSignal(SIGKILL);
      wait(-1);
    }
    closeFd(in_);
    if (out_ != in_) closeFd(out_);
    closeFd(pidfd_);
  }

  // Returns a positive count for bytes read, 0 for nothing yet and -1 for the end. Queued input is
  // pushed along here too, so a caller that keeps reading also keeps the child fed.
  long readOutput(char* buf, size_t n) override {
    flushPending();
    if (out_ < 0) return -1;
    ssize_t r;
    do {
      r = ::read(out_, buf, n);
    } while (r < 0 && errno == EINTR);
    if (r > 0) return static_cast<long>(r);
    if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
    // End of output; on a pty the end shows as EIO once the child is gone.
    if (out_ == in_) in_ = -1;
    // On a pty in_ was the same descriptor and is forgotten first, so later writes cannot hit a
    // closed or reused number.
    closeFd(out_);
    return -1;
  }

  bool writeInput(std::string_view bytes) override {
    if (in_ < 0) return false;
    pending_.append(bytes);
    flushPending();
    // True says the input is still open, not that the child has the bytes; some may wait in
    // pending_.
    return in_ >= 0;
  }

  void closeInput() override {
    if (pty_) {
      // A pty has no end of file of its own: the end-of-file character.
      if (in_ >= 0) writeInput("\x04");
      return;
    }
    closeFd(in_);
  }

  int outputFd() const override { return out_; }

  // A negative timeout waits until the child ends, 0 checks once, and a positive one is a limit in
  // milliseconds. After the end the stored status is returned again.
  std::optional<ExitStatus> wait(int timeoutMs) override {
    if (ended_) return status_;
    auto start = std::chrono::steady_clock::now();
    for (;;) {
      int st = 0;
      pid_t r = ::waitpid(pid_, &st, WNOHANG);
      if (r == pid_) {
        if (auto es = statusOf(st)) {
          ended_ = true;
          status_ = *es;
          return status_;
        }
      } else if (r < 0 && errno != EINTR) {
        ended_ = true;  // reaped elsewhere: nothing more to learn
        return status_;
      }
      if (timeoutMs == 0) return std::nullopt;
      int left = -1;
      if (timeoutMs > 0) {
        auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        // Worked out afresh each round, as poll may return early: with a limit of 100 and 30 ms
        // spent, 70 are left.
        left = timeoutMs - static_cast<int>(spent.count());
        if (left <= 0) return std::nullopt;
      }
      if (pidfd_ >= 0) {
        pollfd p{pidfd_, POLLIN, 0};
        ::poll(&p, 1, left);
      } else {
        // Without a pidfd the child is checked about every 5 ms, or sooner if less time is left.
        std::this_thread::sleep_for(std::chrono::milliseconds(left < 0 || left > 5 ? 5 : left));
      }
    }
  }

  void sendSignal(int sig) override {
    // After reaping, the system may give the pid to another process, which must not get the
    // signal.
    if (ended_) return;
    // The group reaches the child's own children; the plain kill below also finds a child that has
    // moved to another group.
    if (ownGroup_) ::kill(-pid_, sig);
    ::kill(pid_, sig);
  }

  void resize(int rows, int cols) override {
    // The kernel tells the pty's foreground group about the new size with SIGWINCH.
    if (!pty_ || out_ < 0) return;
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ::ioctl(out_, TIOCSWINSZ, &ws);
  }

 private:
  void flushPending() {
    while (!pending_.empty() && in_ >= 0) {
      ssize_t w = ::write(in_, pending_.data(), pending_.size());
      if (w > 0) {
        pending_.erase(0, static_cast<size_t>(w));
        continue;
      }
      if (w < 0 && errno == EINTR) continue;
      // The pipe or pty is full: the rest stays in pending_ for the next call.
      if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      // Any other failure, such as a reader that has gone, drops the queue. A pty stays open
      // because the same descriptor still carries output.
      pending_.clear();
      if (!pty_) closeFd(in_);
      return;
    }
  }

  pid_t pid_;
  int in_, out_;
  int pidfd_ = -1;
  bool ownGroup_, pty_;
  bool ended_ = false;
  ExitStatus status_;
  std::string pending_;
};

// What the child does between fork and exec: only async-signal-safe calls.
[[noreturn]] void childSide(const ProcessSpec& spec, char* const* argv, int stdIn, int stdOut, int stdErr, bool pty,
                            int report) {
  // setsid gives the child a session without a terminal, which TIOCSCTTY needs to make the pty its
  // controlling one. It also makes a new process group.
  if (pty) {
    ::setsid();
    ::ioctl(stdOut, TIOCSCTTY, 0);
  } else if (spec.ownGroup) {
    ::setpgid(0, 0);
  }
  // A negative entry, such as -2 from openFor, leaves the inherited stream in place.
  int want[3] = {stdIn, stdOut, stdErr};
  // Above the three standard numbers first, so no dup2 overwrites a source.
  for (int& fd : want)
    if (fd >= 0 && fd <= 2) fd = ::fcntl(fd, F_DUPFD, 3);
  // The copies made by dup2 lose close-on-exec, so 0 to 2 survive the exec while their sources
  // close.
  for (int i = 0; i < 3; ++i)
    if (want[i] >= 0) ::dup2(want[i], i);
  // Ignored signals stay ignored across exec, so the child would otherwise inherit what the editor
  // ignores. The blocked mask below is inherited in the same way.
  for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD, SIGHUP, SIGTERM, SIGWINCH, SIGXFSZ})
    ::signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  // A bad directory is reported through the same pipe as a failed exec, so start() returns its
  // error too.
  if (!spec.dir.empty() && ::chdir(spec.dir.c_str()) != 0) {
    int e = errno;
    [[maybe_unused]] ssize_t w = ::write(report, &e, sizeof e);
    ::_exit(127);
  }
  // Nothing of the editor's (the tty, its self-pipe, other children) leaks on.
#ifdef SYS_close_range
  ::syscall(SYS_close_range, 3u, ~0u, 4u /* CLOSE_RANGE_CLOEXEC */);
#endif
  ::fcntl(report, F_SETFD, FD_CLOEXEC);
  ::execvp(argv[0], argv);
  // Reached when execvp has failed. On success the exec closes the report pipe and the parent
  // reads end of file instead.
  int e = errno;
  [[maybe_unused]] ssize_t w = ::write(report, &e, sizeof e);
  ::_exit(127);
}

// -2: the stream is the editor's own.
int openFor(const Redirect& r, bool forOutput) {
  // Returns -1 when the open failed, with errno set, and -2 when there is nothing to open; callers
  // must tell the two apart.
  int flags = (forOutput ? O_WRONLY : O_RDONLY) | O_CLOEXEC;
  if (r.kind == Redirect::Kind::Null) return ::open("/dev/null", flags);
  if (r.kind != Redirect::Kind::File) return -2;
  if (forOutput) flags |= r.append ? O_APPEND : O_TRUNC;
  // Without O_CREAT an output file has to exist already, and O_NOFOLLOW refuses a symbolic link as
  // the last component.
  return ::open(r.path.c_str(), flags | O_NOFOLLOW);
}

class PosixRunner final : public ProcessRunner {
 public:
  std::unique_ptr<Process> start(const ProcessSpec& spec, std::string& error) override {
    if (spec.argv.empty()) {
      error = std::strerror(ENOENT);
      return nullptr;
    }
    // Every descriptor made here is closed again on every way out.
    struct Fds {
      // closeFd skips negative slots, so -1 and -2 both mean nothing to close. On success this
      // also closes the parent's copies of the child's ends, without which output would never
      // reach its end.
      int v[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
      ~Fds() {
        for (int& fd : v) closeFd(fd);
      }
    } f;
    enum { kIn, kOut, kErr, kParentIn, kParentOut, kReportR, kReportW, kSpare };
    bool pty = spec.out.kind == Redirect::Kind::Pty;
    auto fail = [&](int e) -> std::unique_ptr<Process> {
      error = std::strerror(e);
      return nullptr;
    };
    if (pty) {
      int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
      if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        // Saved first, as close may change errno.
        int e = errno;
        if (master >= 0) ::close(master);
        return fail(e);
      }
      f.v[kParentOut] = master;
      const char* name = ::ptsname(master);
      int slave = name ? ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
      if (slave < 0) return fail(errno);
      // Set before the fork, so the program finds the right size when it starts.
      winsize ws{};
      ws.ws_row = static_cast<unsigned short>(spec.rows);
      ws.ws_col = static_cast<unsigned short>(spec.cols);
      ::ioctl(slave, TIOCSWINSZ, &ws);
      // The editor shows what the user types itself; no echo comes back.
      termios t{};
      if (::tcgetattr(slave, &t) == 0) {
        t.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHONL));
        ::tcsetattr(slave, TCSANOW, &t);
      }
      f.v[kIn] = slave;
      // Real duplicates, not the same number three times, because each slot is closed on its own.
      f.v[kOut] = ::fcntl(slave, F_DUPFD_CLOEXEC, 3);
      f.v[kErr] = ::fcntl(slave, F_DUPFD_CLOEXEC, 3);
    } else {
      int p[2];
      if (spec.in.kind == Redirect::Kind::Pipe) {
        if (::pipe2(p, O_CLOEXEC) != 0) return fail(errno);
        f.v[kIn] = p[0];
        f.v[kParentIn] = p[1];
      } else if ((f.v[kIn] = openFor(spec.in, false)) == -1) {
        return fail(errno);
      }
      if (spec.out.kind == Redirect::Kind::Pipe) {
        if (::pipe2(p, O_CLOEXEC) != 0) return fail(errno);
        f.v[kParentOut] = p[0];
        f.v[kOut] = p[1];
      } else if ((f.v[kOut] = openFor(spec.out, true)) == -1) {
        return fail(errno);
      }
      if (spec.err.kind == Redirect::Kind::ToOutput) {
        // When output is the editor's own stream, errors follow the editor's descriptor 1.
        f.v[kErr] = f.v[kOut] >= 0 ? ::fcntl(f.v[kOut], F_DUPFD_CLOEXEC, 3) : ::fcntl(1, F_DUPFD_CLOEXEC, 3);
      } else if (spec.err.kind == Redirect::Kind::Pipe) {
        f.v[kErr] = f.v[kOut] >= 0 ? ::fcntl(f.v[kOut], F_DUPFD_CLOEXEC, 3) : -2;
      } else if ((f.v[kErr] = openFor(spec.err, true)) == -1) {
        return fail(errno);
      }
    }
    int rp[2];
    if (::pipe2(rp, O_CLOEXEC) != 0) return fail(errno);
    f.v[kReportR] = rp[0];
    f.v[kReportW] = rp[1];

    // Built before the fork, since allocating memory in the child is not async-signal-safe. The
    // pointers aim into args, which must stay unchanged until the exec.
    std::vector<std::string> args = spec.argv;
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = ::fork();
    if (pid < 0) return fail(errno);
    if (pid == 0) childSide(spec, argv.data(), f.v[kIn], f.v[kOut], f.v[kErr], pty, f.v[kReportW]);
    if (!pty && spec.ownGroup) ::setpgid(pid, pid);  // both sides, so no signal finds it half set up
    // With the parent's write end still open, the read below would never see end of file after a
    // successful exec.
    closeFd(f.v[kReportW]);
    int childErr = 0;
    ssize_t got;
    do {
      got = ::read(f.v[kReportR], &childErr, sizeof childErr);
    } while (got < 0 && errno == EINTR);
    // A whole int is the child's errno: the exec or chdir failed, so the child is reaped here and
    // no Process is made.
    if (got == sizeof childErr) {
      int st;
      while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
      }
      return fail(childErr);
    }
    // The pty master serves both directions; with pipes the two ends differ, and either may be -1.
    int in = pty ? f.v[kParentOut] : f.v[kParentIn];
    int out = f.v[kParentOut];
    if (in >= 0) setNonBlocking(in);
    if (out >= 0) setNonBlocking(out);
    // The new PosixProcess owns these now, so f must not close them.
    f.v[kParentIn] = f.v[kParentOut] = -1;
    return std::make_unique<PosixProcess>(pid, in, out, spec.ownGroup || pty, pty);
  }
};

}  // namespace

ProcessRunner& systemProcesses() {
  static PosixRunner runner;
  return runner;
}

}  // namespace jo
