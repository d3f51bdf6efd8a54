// The POSIX terminal layer.
#include "platform/posix/posix_terminal.hh"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/utsname.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace jo {
namespace {

termios gSaved;
bool gRaw = false;
int gWinchPipe[2] = {-1, -1};
const char kLeave[] = "\x1b[0m\x1b[?25h\x1b[?1049l\x1b[?2004l";

void restoreTerminal() {
  if (!gRaw) return;
  ssize_t r = ::write(1, kLeave, sizeof kLeave - 1);
  (void)r;
  ::tcsetattr(0, TCSAFLUSH, &gSaved);
  gRaw = false;
}

void onWinch(int) {
  int saved = errno;
  if (gWinchPipe[1] >= 0) {
    ssize_t r = ::write(gWinchPipe[1], "w", 1);
    (void)r;
  }
  errno = saved;
}

void onFatal(int sig) {
  restoreTerminal();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

// Latin-1 and the CP1252 glyphs of 0x80-0x9F, so one byte is one cell.
void appendGlyph(std::string& out, unsigned char c) {
  static const uint16_t kCp1252[32] = {
      0x20AC, 0x003F, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x003F, 0x017D, 0x003F, 0x003F, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x003F, 0x017E, 0x0178};
  uint32_t u = c;
  if (c < 0x20 || c == 0x7f) u = '?';
  else if (c >= 0x80 && c < 0xa0) u = kCp1252[c - 0x80];
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xc0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3f));
  } else {
    out += static_cast<char>(0xe0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (u & 0x3f));
  }
}

}  // namespace

PosixTerminal::PosixTerminal() {
  const char* ct = std::getenv("COLORTERM");
  trueColor_ = ct && (std::strcmp(ct, "truecolor") == 0 || std::strcmp(ct, "24bit") == 0);
}

PosixTerminal::~PosixTerminal() { close(); }

bool PosixTerminal::open() {
  if (open_) return true;
  if (!::isatty(in_) || ::tcgetattr(in_, &gSaved) != 0) return false;
  if (gWinchPipe[0] < 0 && ::pipe(gWinchPipe) == 0) {
    ::fcntl(gWinchPipe[0], F_SETFL, O_NONBLOCK);
    ::fcntl(gWinchPipe[1], F_SETFL, O_NONBLOCK);
  }
  struct sigaction sa {};
  sa.sa_handler = onWinch;
  ::sigaction(SIGWINCH, &sa, nullptr);
  sa.sa_handler = onFatal;
  for (int sig : {SIGTERM, SIGHUP, SIGSEGV, SIGABRT, SIGBUS, SIGFPE}) ::sigaction(sig, &sa, nullptr);
  ::signal(SIGXFSZ, SIG_IGN);
  std::atexit(restoreTerminal);
  enterScreen();
  open_ = true;
  return true;
}

void PosixTerminal::enterScreen() {
  termios raw = gSaved;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag |= CS8;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(in_, TCSAFLUSH, &raw);
  gRaw = true;
  outBuf_ += "\x1b[?1049h\x1b[?7l\x1b[?2004h\x1b[H\x1b[2J";
  styleKnown_ = false;
  flush();
}

void PosixTerminal::leaveScreen() {
  flush();
  restoreTerminal();
}

void PosixTerminal::close() {
  if (!open_) return;
  leaveScreen();
  open_ = false;
}

void PosixTerminal::suspend() {
  if (open_) leaveScreen();
}

void PosixTerminal::resume() {
  if (open_) enterScreen();
}

bool PosixTerminal::stopForJobControl() {
  // A shell that does job control leaves SIGTSTP at its default.
  struct sigaction old {};
  ::sigaction(SIGTSTP, nullptr, &old);
  if (old.sa_handler == SIG_IGN) return false;
  suspend();
  ::kill(0, SIGTSTP);
  resume();
  return true;
}

ScreenSize PosixTerminal::size() {
  winsize ws{};
  if (::ioctl(out_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 2 && ws.ws_col > 0) return {ws.ws_row, ws.ws_col};
  return {24, 80};
}

void PosixTerminal::styleTo(const CellStyle& s) {
  if (styleKnown_ && s == current_) return;
  outBuf_ += "\x1b[0";
  if (s.font & FONT_BOLD) outBuf_ += ";1";
  if (s.font & FONT_ITALIC) outBuf_ += ";3";
  if (s.font & FONT_UNDERLINE) outBuf_ += ";4";
  if (s.font & FONT_REVERSE) outBuf_ += ";7";
  auto colour = [&](const TermColor& c, bool fg) {
    if (trueColor_) {
      outBuf_ += fg ? ";38;2;" : ";48;2;";
      outBuf_ += std::to_string((c.rgb >> 16) & 0xff) + ";" + std::to_string((c.rgb >> 8) & 0xff) + ";" +
                 std::to_string(c.rgb & 0xff);
    } else {
      int base = (c.ansi & 8) ? (fg ? 90 : 100) : (fg ? 30 : 40);
      outBuf_ += ";" + std::to_string(base + (c.ansi & 7));
    }
  };
  colour(s.fg, true);
  colour(s.bg, false);
  outBuf_ += 'm';
  current_ = s;
  styleKnown_ = true;
}

void PosixTerminal::putCells(int row, int col, std::span<const Cell> cells) {
  outBuf_ += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
  for (const Cell& c : cells) {
    styleTo(c.style);
    appendGlyph(outBuf_, c.ch);
  }
}

void PosixTerminal::setCursor(int row, int col, bool visible) {
  outBuf_ += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
  outBuf_ += visible ? "\x1b[?25h" : "\x1b[?25l";
}

void PosixTerminal::flush() {
  const char* p = outBuf_.data();
  size_t left = outBuf_.size();
  while (left > 0) {
    ssize_t n = ::write(out_, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  outBuf_.clear();
}

void PosixTerminal::bell() {
  outBuf_ += '\a';
  flush();
}

bool PosixTerminal::readByte(unsigned char& c, int timeoutMs) {
  if (!inBuf_.empty()) {
    c = static_cast<unsigned char>(inBuf_.front());
    inBuf_.erase(0, 1);
    return true;
  }
  pollfd fds[2] = {{in_, POLLIN, 0}, {gWinchPipe[0], POLLIN, 0}};
  int r = ::poll(fds, gWinchPipe[0] >= 0 ? 2 : 1, timeoutMs);
  if (r <= 0 || !(fds[0].revents & (POLLIN | POLLHUP))) return false;
  char buf[4096];
  ssize_t n = ::read(in_, buf, sizeof buf);
  if (n <= 0) return false;
  inBuf_.append(buf, static_cast<size_t>(n));
  c = static_cast<unsigned char>(inBuf_.front());
  inBuf_.erase(0, 1);
  return true;
}

bool PosixTerminal::decodeKey(unsigned char c, InputEvent& ev) {
  ev.kind = InputEvent::Kind::Key;
  switch (c) {
    case 0x1b: ev.key = key::kEsc; return true;
    case 0x0d: ev.key = key::kReturn; return true;
    case 0x09: ev.key = key::kTab; return true;
    case 0x7f: ev.key = key::kBackspace; return true;
    case 0x00: ev.key = KeyCode(0x220); return true;
    default: break;
  }
  if (c >= 0xc0) {
    // UTF-8 from the terminal: Latin-1 characters arrive as their byte.
    unsigned char c2;
    if (readByte(c2, 50) && (c2 & 0xc0) == 0x80) {
      uint32_t u = ((c & 0x1f) << 6) | (c2 & 0x3f);
      if (u <= 0xff) {
        ev.key = KeyCode(static_cast<uint16_t>(u));
        return true;
      }
    }
    ev.kind = InputEvent::Kind::None;
    return false;
  }
  ev.key = KeyCode(c);
  return true;
}

bool PosixTerminal::waitInput(InputEvent& ev, int timeoutMs) {
  if (gWinchPipe[0] >= 0) {
    char buf[16];
    if (::read(gWinchPipe[0], buf, sizeof buf) > 0) {
      ev.kind = InputEvent::Kind::Resize;
      return true;
    }
  }
  unsigned char c;
  if (!readByte(c, timeoutMs)) {
    char buf[16];
    if (gWinchPipe[0] >= 0 && ::read(gWinchPipe[0], buf, sizeof buf) > 0) {
      ev.kind = InputEvent::Kind::Resize;
      return true;
    }
    return false;
  }
  return decodeKey(c, ev);
}

bool PosixTerminal::inputPending() {
  if (!inBuf_.empty()) return true;
  pollfd fd{in_, POLLIN, 0};
  return ::poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN);
}

int64_t PosixTerminal::nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::optional<std::string> PosixTerminal::getEnv(std::string_view name) {
  const char* v = std::getenv(std::string(name).c_str());
  if (!v) return std::nullopt;
  return std::string(v);
}

bool PosixTerminal::setEnv(std::string_view name, std::string_view value) {
  return ::setenv(std::string(name).c_str(), std::string(value).c_str(), 1) == 0;
}

std::optional<std::string> PosixTerminal::currentDir() {
  char buf[PATH_MAX];
  if (!::getcwd(buf, sizeof buf)) return std::nullopt;
  std::string d(buf);
  if (d.back() != '/') d += '/';
  return d;
}

bool PosixTerminal::changeDir(std::string_view dir) { return ::chdir(std::string(dir).c_str()) == 0; }

std::string PosixTerminal::platformName() {
  utsname u{};
  if (::uname(&u) != 0) return "posix";
  std::string s(u.sysname);
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

}  // namespace jo
