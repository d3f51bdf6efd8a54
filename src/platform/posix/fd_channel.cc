// Signal handlers only write to the self-pipe or, for fatal signals, put the
// terminal back with async-signal-safe calls and die as the signal asked.
// The signals that end the editor (SIGHUP, SIGTERM, SIGINT, SIGQUIT) only
// wake it: it auto-saves and leaves on its own.
#include "platform/posix/fd_channel.hh"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace jo {
namespace {

termios gSaved;
volatile sig_atomic_t gRaw = 0;
int gTtyIn = 0, gTtyOut = 1;
int gPipe[2] = {-1, -1};
volatile sig_atomic_t gWakeups = 0;
volatile sig_atomic_t gHangupSignal = 0;
// Monotonic seconds of the last sign of life of the save a hangup started.
volatile sig_atomic_t gProgressAt = 0;
// A save that has not moved for this long no longer holds off a repeat.
constexpr int kStallSeconds = 30;
constexpr int kEndingSignals[] = {SIGHUP, SIGTERM, SIGINT, SIGQUIT};
bool gJobControl = true;
bool gHandlersInstalled = false;
char gRestore[512];
volatile sig_atomic_t gRestoreLen = 0;

void putBack() {
  if (!gRaw) return;
  ssize_t r = ::write(gTtyOut, gRestore, static_cast<size_t>(gRestoreLen));
  (void)r;
  ::tcsetattr(gTtyIn, TCSAFLUSH, &gSaved);
  gRaw = 0;
}

void wake(unsigned bit) {
  int saved = errno;
  gWakeups = gWakeups | static_cast<sig_atomic_t>(bit);
  if (gPipe[1] >= 0) {
    ssize_t r = ::write(gPipe[1], "w", 1);
    (void)r;
  }
  errno = saved;
}

void onWinch(int) { wake(WAKE_RESIZE); }
void onCont(int) { wake(WAKE_CONTINUED); }
void onTstp(int) { wake(WAKE_STOP); }

sig_atomic_t monotonicSeconds() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<sig_atomic_t>(ts.tv_sec);
}

void onHangup(int sig) {
  int saved = errno;
  if (gHangupSignal) {
    // A closing terminal often sends more than one: the save the first one
    // started goes on, unless it has stopped moving.
    bool stalled = monotonicSeconds() - gProgressAt >= kStallSeconds;
    errno = saved;
    if (!stalled) return;
    putBack();
    ::_exit(128 + sig);
  }
  gProgressAt = monotonicSeconds();
  gHangupSignal = sig;
  errno = saved;
  wake(WAKE_HANGUP);
}

void onFatal(int sig) {
  putBack();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void atExitRestore() { putBack(); }

void installHandlers() {
  if (gHandlersInstalled) return;
  gHandlersInstalled = true;
  if (::pipe(gPipe) == 0) {
    for (int fd : gPipe) {
      ::fcntl(fd, F_SETFL, O_NONBLOCK);
      ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  struct sigaction old {};
  ::sigaction(SIGTSTP, nullptr, &old);
  // A shell without job control starts us with SIGTSTP ignored.
  gJobControl = old.sa_handler != SIG_IGN;
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sa.sa_handler = onWinch;
  ::sigaction(SIGWINCH, &sa, nullptr);
  sa.sa_handler = onCont;
  ::sigaction(SIGCONT, &sa, nullptr);
  if (gJobControl) {
    sa.sa_handler = onTstp;
    ::sigaction(SIGTSTP, &sa, nullptr);
  }
  // In raw mode the keys send none of these: they come from another process.
  // Each blocks the others while its handler runs, so the first one to
  // arrive is the one the editor ends on.
  struct sigaction hup = sa;
  hup.sa_handler = onHangup;
  for (int sig : kEndingSignals) sigaddset(&hup.sa_mask, sig);
  for (int sig : kEndingSignals) ::sigaction(sig, &hup, nullptr);
  sa.sa_handler = onFatal;
  sa.sa_flags = SA_RESETHAND;
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::sigaction(sig, &sa, nullptr);
  ::signal(SIGXFSZ, SIG_IGN);
  std::atexit(atExitRestore);
}

}  // namespace

FdChannel::~FdChannel() {
  giveBack();
  if (ttyFd_ >= 0) ::close(ttyFd_);
}

bool FdChannel::takeTerminal() {
  if (!::isatty(in_) || !::isatty(out_)) {
    // Standard input or output is a pipe (as for "-"): keys and the screen
    // go through the controlling terminal, as other terminal programs do.
    if (ttyFd_ < 0) ttyFd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (ttyFd_ < 0 || !::isatty(ttyFd_)) return false;
    if (!::isatty(in_)) in_ = ttyFd_;
    if (!::isatty(out_)) out_ = ttyFd_;
  }
  if (!gRaw && ::tcgetattr(in_, &gSaved) != 0) return false;
  gTtyIn = in_;
  gTtyOut = out_;
  installHandlers();
  termios raw = gSaved;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON | INLCR | IGNCR);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag |= CS8;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (::tcsetattr(in_, TCSAFLUSH, &raw) != 0) return false;
  gRaw = 1;
  return true;
}

void FdChannel::giveBack() { putBack(); }

void FdChannel::setEmergencyRestore(std::string_view bytes) {
  size_t n = bytes.size() < sizeof gRestore ? bytes.size() : sizeof gRestore;
  gRestoreLen = 0;
  std::memcpy(gRestore, bytes.data(), n);
  gRestoreLen = static_cast<sig_atomic_t>(n);
}

bool FdChannel::wait(int timeoutMs) {
  watchedReady_ = false;
  if (gWakeups) return true;
  std::vector<pollfd> fds = {{in_, POLLIN, 0}, {gPipe[0], POLLIN, 0}};
  if (gPipe[0] < 0) fds.pop_back();
  size_t own = fds.size();
  for (int fd : watched_) fds.push_back({fd, POLLIN, 0});
  for (;;) {
    int r = ::poll(fds.data(), static_cast<nfds_t>(fds.size()), timeoutMs);
    if (r < 0 && errno == EINTR) {
      if (gWakeups) return true;
      continue;  // a signal that wakes nothing: keep waiting (the limit restarts, which is harmless)
    }
    if (r <= 0) return false;
    if (own == 2 && (fds[1].revents & POLLIN)) {
      char drain[64];
      while (::read(gPipe[0], drain, sizeof drain) > 0) {
      }
    }
    for (size_t i = own; i < fds.size(); ++i)
      if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) watchedReady_ = true;
    return (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) || gWakeups || watchedReady_;
  }
}

long FdChannel::readBytes(char* buf, size_t n) {
  pollfd fd{in_, POLLIN, 0};
  if (::poll(&fd, 1, 0) <= 0) return 0;
  if (!(fd.revents & (POLLIN | POLLHUP | POLLERR))) return 0;
  ssize_t r;
  do {
    r = ::read(in_, buf, n);
  } while (r < 0 && errno == EINTR);
  if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
  return r <= 0 ? -1 : r;
}

void FdChannel::writeBytes(std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(out_, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd fd{out_, POLLOUT, 0};
        ::poll(&fd, 1, 100);
        continue;
      }
      return;  // the terminal is gone; the read side reports it
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
}

ScreenSize FdChannel::size() {
  winsize ws{};
  if (::ioctl(out_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 2 && ws.ws_col > 0) return {ws.ws_row, ws.ws_col};
  return {24, 80};
}

int64_t FdChannel::nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

unsigned FdChannel::takeWakeups(int& signal) {
  sigset_t all, old;
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &old);
  auto w = static_cast<unsigned>(gWakeups);
  gWakeups = 0;
  signal = gHangupSignal;
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
  return w;
}

void FdChannel::noteProgress() { gProgressAt = monotonicSeconds(); }

bool FdChannel::stopProcess() {
  if (!gJobControl) return false;
  struct sigaction dfl {
  }, old{};
  sigemptyset(&dfl.sa_mask);
  dfl.sa_handler = SIG_DFL;
  ::sigaction(SIGTSTP, &dfl, &old);
  ::raise(SIGTSTP);
  // Running again: the shell may have changed the modes meanwhile.
  ::sigaction(SIGTSTP, &old, nullptr);
  int sig = 0;
  takeWakeups(sig);
  if (sig) gWakeups = gWakeups | WAKE_HANGUP;
  return true;
}

}  // namespace jo
