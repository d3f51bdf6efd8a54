// The POSIX terminal layer.
#include "platform/posix/posix_terminal.hh"

#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/glyph.hh"
#include "platform/posix/char_map.hh"
#include "platform/posix/fd_channel.hh"
#include "platform/posix/osc_sequences.hh"
#include "platform/posix/xterm_keys.hh"

namespace jo {
namespace {

// Draws the editor's cells on a terminal and turns its input and signals into events. Drawing
// calls collect escape sequences in out_, which flush sends as one frame; the cached cursor
// position and style keep repeated sequences out of it. Input runs the other way: pump feeds the
// channel's bytes to the decoder, and nextEvent picks wake-ups before decoded keys. open, suspend,
// resume and close move between two states held in open_ and onScreen_, and frames are sent while
// onScreen_ is set. State that leaveSequence depends on is also passed to the channel as its
// emergency restore bytes.
const char* envOr(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

bool colorTermSaysTrueColor() {
  const char* ct = envOr("COLORTERM");
  return ct && (std::strcmp(ct, "truecolor") == 0 || std::strcmp(ct, "24bit") == 0);
}

// A locale that names a character set other than UTF-8 gets 8-bit output;
// anything else (UTF-8, or the bare C locale of a modern terminal) UTF-8.
bool localeIsUtf8() {
  // The first variable that is set and not empty decides, in the order POSIX gives them.
  const char* v = envOr("LC_ALL");
  if (!v) v = envOr("LC_CTYPE");
  if (!v) v = envOr("LANG");
  if (!v) return true;
  std::string s(v);
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (s.find("utf-8") != std::string::npos || s.find("utf8") != std::string::npos) return true;
  // A dot here names some other character set: "de_DE.ISO-8859-1" gives false, while "C" or
  // "de_DE" gives true.
  return s.find('.') == std::string::npos;
}

// The Linux console prints a device-control string it does not know.
bool consoleTerminal() {
  // Compares a prefix, so "linux-16color" counts as well.
  const char* t = envOr("TERM");
  return t && std::strncmp(t, "linux", 5) == 0;
}

// Whether the terminal sets the clipboard: its terminfo "Ms" capability
// (XTGETTCAP), then the device attributes, which every terminal answers and
// which so end the questions. The clipboard itself is never read: some
// terminals would ask the user at every start, and its contents are none of
// the editor's business.
constexpr std::string_view kClipboardQuestions = "\x1bP+q4d73\x1b\\\x1b[c";
// No answer in this time counts as no.
constexpr int64_t kAnswerMs = 1000;

constexpr std::string_view kMouseOff = "\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[?1006l";

}  // namespace

PosixTerminal::PosixTerminal()
    : PosixTerminal(std::make_unique<FdChannel>(0, 1), colorTermSaysTrueColor(), localeIsUtf8(), envOr("TMUX")) {
  askClipboard_ = !consoleTerminal();
}

PosixTerminal::PosixTerminal(std::unique_ptr<TtyChannel> channel, bool trueColor, bool utf8, bool underTmux)
    : ch_(std::move(channel)), decoder_(utf8), envTrueColor_(trueColor), utf8_(utf8), underTmux_(underTmux) {
  startMs_ = ch_->nowMs();
}

PosixTerminal::~PosixTerminal() { close(); }

// Undoes what the current state has switched on. It reads syncConfirmed_, blink_, cursorColor_ and
// titleSaved_, so after a change to one of them on screen the emergency bytes must be set again.
// An open synchronized frame is ended first, or the rest might not be shown.
std::string PosixTerminal::leaveSequence() const {
  std::string s;
  if (syncConfirmed_) s += "\x1b[?2026l";
  s += "\x1b[0m";
  s += kMouseOff;
  s += "\x1b[?2004l";
  if (blink_) s += "\x1b[0 q";
  if (cursorColor_) s += "\x1b]112\x07";
  s += "\x1b[?25h\x1b[?7h\x1b[?1049l";
  if (titleSaved_) s += kTitleRestore;
  return s;
}

bool PosixTerminal::open() {
  // A second call while open changes nothing.
  if (open_) return true;
  if (!ch_->takeTerminal()) return false;
  open_ = true;
  enterScreen();
  return true;
}

// Used at open, on resume and after a stop from outside, so it assumes nothing about what the
// terminal still remembers.
void PosixTerminal::enterScreen() {
  onScreen_ = true;
  out_ += "\x1b[?1049h\x1b[?7l\x1b[?2004h\x1b[H\x1b[2J";
  if (mouse_ != MouseReporting::Off) {
    out_ += "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
    if (mouse_ == MouseReporting::AllMotion) out_ += "\x1b[?1003h";
  }
  if (blink_) out_ += *blink_ ? "\x1b[1 q" : "\x1b[2 q";
  // Asked once in the object's life; later entries reuse the answers.
  if (!queried_) {
    // Synchronized output only once the terminal says it has it.
    out_ += "\x1b[?2026$p";
    if (askClipboard_) out_ += kClipboardQuestions;
    queried_ = true;
    queriedAt_ = ch_->nowMs();
    if (askClipboard_) decoder_.expectAnswersUntil(queriedAt_ + kAnswerMs);
  }
  if (!title_.empty()) {
    // The user's own title is saved before ours replaces it, so that leaving can bring it back.
    out_ += kTitleSave;
    out_ += title_;
    titleSaved_ = true;
  }
  // Forgetting style, position and visibility makes the next drawing send them in full.
  styleKnown_ = false;
  curRow_ = curCol_ = -1;
  shownVisible_.reset();
  cursorDirty_ = true;
  // Set before the screen is switched, so a fatal signal in between already finds the way back.
  ch_->setEmergencyRestore(leaveSequence());
  ch_->writeBytes(out_);
  out_.clear();
}

void PosixTerminal::leaveScreen() {
  if (!onScreen_) return;
  // Must come before onScreen_ is cleared, as flush throws its text away when off screen.
  flush();
  if (!gone_) ch_->writeBytes(leaveSequence());
  // The leave sequence has put the old title back, so the next entry has to save it again.
  titleSaved_ = false;
  ch_->giveBack();
  onScreen_ = false;
}

void PosixTerminal::close() {
  if (!open_) return;
  leaveScreen();
  open_ = false;
}

void PosixTerminal::suspend() {
  // open_ stays set, which is what lets resume come back.
  if (open_) leaveScreen();
}

void PosixTerminal::resume() {
  if (!open_ || onScreen_) return;
  // If the terminal cannot be taken, onScreen_ stays false and a later resume can try again.
  if (ch_->takeTerminal()) enterScreen();
}

bool PosixTerminal::stopForJobControl() {
  if (!open_) return false;
  suspend();
  bool stopped = ch_->stopProcess();
  resume();
  return stopped;
}

ScreenSize PosixTerminal::size() { return ch_->size(); }

bool PosixTerminal::trueColor() {
  if (colorMode_ == ColorMode::Auto) return envTrueColor_;
  return colorMode_ == ColorMode::TrueColor;
}

void PosixTerminal::setColorMode(ColorMode mode) {
  colorMode_ = mode;
  // The same CellStyle is now written differently, so the cached one no longer counts.
  styleKnown_ = false;
}

void PosixTerminal::styleTo(const CellStyle& s) {
  if (styleKnown_ && s == style_) return;
  // Starts from a full reset, so attributes of the last style need no codes to switch them off.
  out_ += "\x1b[0";
  if (s.font & FONT_BOLD) out_ += ";1";
  if (s.font & FONT_ITALIC) out_ += ";3";
  if (s.font & FONT_UNDERLINE) out_ += ";4";
  if (s.font & FONT_REVERSE) out_ += ";7";
  bool rgb = trueColor();
  auto colour = [&](const TermColor& c, bool fg) {
    if (rgb) {
      out_ += fg ? ";38;2;" : ";48;2;";
      // 0xff8000 is written as 255;128;0.
      out_ += std::to_string((c.rgb >> 16) & 0xff);
      out_ += ';';
      out_ += std::to_string((c.rgb >> 8) & 0xff);
      out_ += ';';
      out_ += std::to_string(c.rgb & 0xff);
    } else {
      // Bit 3 picks the bright range: ansi 12 as foreground gives 90 + 4 = 94, and ansi 1 as
      // background gives 41.
      int base = (c.ansi & 8) ? (fg ? 90 : 100) : (fg ? 30 : 40);
      out_ += ';';
      out_ += std::to_string(base + (c.ansi & 7));
    }
  };
  colour(s.fg, true);
  colour(s.bg, false);
  out_ += 'm';
  style_ = s;
  styleKnown_ = true;
}

void PosixTerminal::moveTo(int row, int col) {
  if (row == curRow_ && col == curCol_) return;
  // Short steps to the right use the relative form: from column 10 to 13 is ESC[3C. Other moves
  // are absolute and count from 1, so row 0, column 0 is ESC[1;1H.
  if (row == curRow_ && col > curCol_ && col - curCol_ <= 4 && curCol_ >= 0) {
    out_ += "\x1b[" + std::to_string(col - curCol_) + "C";
  } else {
    out_ += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
  }
  curRow_ = row;
  curCol_ = col;
}

void PosixTerminal::putCells(int row, int col, std::span<const Cell> cells) {
  if (!onScreen_ || cells.empty()) return;
  ScreenSize sz = ch_->size();
  if (row < 0 || row >= sz.rows || col >= sz.cols) return;
  // Cells left of the screen are cut off: five cells at column -2 become three at column 0.
  size_t skip = col < 0 ? static_cast<size_t>(-col) : 0;
  if (skip >= cells.size()) return;
  cells = cells.subspan(skip);
  col += static_cast<int>(skip);
  // Cut at the right edge too: five cells at column 78 of 80 leave two.
  if (cells.size() > static_cast<size_t>(sz.cols - col)) cells = cells.first(static_cast<size_t>(sz.cols - col));
  moveTo(row, col);
  for (const Cell& c : cells) {
    styleTo(c.style);
    if (isByteGlyph(c.ch)) {
      appendGlyph(out_, static_cast<uint8_t>(c.ch), utf8_);
    } else if (!utf8_) {
      out_ += '?';  // each half of a wide character too: the columns stay right
    } else if (c.ch & kGlyphWideTail) {
      // The wide character before it covers this cell; alone, a blank.
      if (&c == &cells.front()) out_ += ' ';
    } else {
      appendGlyphText(out_, c.ch);
    }
  }
  // One cell is one column, since a wide character has a tail cell of its own.
  curCol_ += static_cast<int>(cells.size());
  // Autowrap is off, but where the cursor rests after the last column differs
  // between terminals.
  if (curCol_ >= sz.cols) curRow_ = curCol_ = -1;
  // Drawing has moved the real cursor, so flush must take it back to where the editor wants it.
  cursorDirty_ = true;
}

void PosixTerminal::setCursor(int row, int col, bool visible) {
  if (row != wantRow_ || col != wantCol_ || visible != wantVisible_) cursorDirty_ = true;
  wantRow_ = row;
  wantCol_ = col;
  wantVisible_ = visible;
}

void PosixTerminal::flush() {
  // Off screen the terminal belongs to someone else, and the queued text is dropped.
  if (!onScreen_ || gone_) {
    out_.clear();
    return;
  }
  if (cursorDirty_) {
    if (wantVisible_) moveTo(wantRow_, wantCol_);
    // shownVisible_ is empty after entering the screen, so the first flush sends the visibility
    // either way.
    if (shownVisible_ != wantVisible_) {
      out_ += wantVisible_ ? "\x1b[?25h" : "\x1b[?25l";
      shownVisible_ = wantVisible_;
    }
    cursorDirty_ = false;
  }
  if (out_.empty()) return;
  if (syncConfirmed_) {
    // The terminal holds back the display until the closing sequence, so the frame appears as a
    // whole.
    out_.insert(0, "\x1b[?2026h");
    out_ += "\x1b[?2026l";
  }
  ch_->writeBytes(out_);
  out_.clear();
}

void PosixTerminal::bell() {
  if (!onScreen_) return;
  out_ += '\a';
  flush();
}

void PosixTerminal::setMouseReporting(MouseReporting mode) {
  if (mode == mouse_) return;
  if (onScreen_) {
    // Everything goes off first, or stepping down from AllMotion would leave mode 1003 on.
    out_ += kMouseOff;
    if (mode != MouseReporting::Off) out_ += "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
    if (mode == MouseReporting::AllMotion) out_ += "\x1b[?1003h";
  }
  // Off screen the mode is just remembered, and enterScreen sends it.
  mouse_ = mode;
}

void PosixTerminal::setCursorStyle(bool blink) {
  // blink_ is empty until the first call, so that call goes through for either value.
  if (blink_ == blink) return;
  blink_ = blink;
  if (onScreen_) out_ += blink ? "\x1b[1 q" : "\x1b[2 q";
  ch_->setEmergencyRestore(leaveSequence());
}

void PosixTerminal::setCursorColor(std::optional<uint32_t> rgb) {
  if (cursorColor_ == rgb) return;
  if (onScreen_) {
    if (rgb) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "\x1b]12;#%06x\x07", *rgb & 0xffffff);
      out_ += buf;
    } else {
      out_ += "\x1b]112\x07";
    }
  }
  if (rgb)
    cursorColor_ = rgb;
  else if (cursorColor_)
    cursorColor_.reset();
  ch_->setEmergencyRestore(leaveSequence());
}

bool PosixTerminal::setClipboard(std::string_view text, bool utf8Text) {
  std::string seq = clipboardSequence(editorTextAsUtf8(text, utf8Text), underTmux_);
  if (seq.empty()) return false;
  if (onScreen_) {
    out_ += seq;
    flush();
  }
  return true;
}

int PosixTerminal::clipboardSupport() {
  int r = decoder_.clipboardReport();
  // Still negative means no answer yet. It turns into 0 once kAnswerMs has passed, or at once when
  // the question was not asked.
  if (r < 0 && queried_ && (!askClipboard_ || ch_->nowMs() - queriedAt_ >= kAnswerMs)) return 0;
  return r;
}

void PosixTerminal::setTitle(std::optional<std::string_view> title, bool utf8Text) {
  if (!title) {
    if (title_.empty()) return;
    title_.clear();
    if (onScreen_ && titleSaved_) out_ += kTitleRestore;
    titleSaved_ = false;
  } else {
    std::string seq = titleSequence(*title, utf8Text, utf8_);
    // Compares finished sequences, so setting the same title again sends nothing.
    if (seq == title_) return;
    title_ = std::move(seq);
    if (onScreen_) {
      // Saved once per stay on screen, because the way out restores it once.
      if (!titleSaved_) out_ += kTitleSave;
      titleSaved_ = true;
      out_ += title_;
    }
  }
  ch_->setEmergencyRestore(leaveSequence());
}

std::vector<KeyTranslation> PosixTerminal::defaultTranslations() { return xtermTranslations(); }

void PosixTerminal::noteProgress() { ch_->noteProgress(); }

bool PosixTerminal::pump() {
  char buf[4096];
  // At most 16 reads of 4096 bytes, 64 KiB in all, so a flood of input cannot hold up the caller.
  // A short read means the channel is drained for now.
  for (int rounds = 0; rounds < 16; ++rounds) {
    long n = ch_->readBytes(buf, sizeof buf);
    if (n < 0) return false;
    if (n == 0) break;
    decoder_.feed(std::string_view(buf, static_cast<size_t>(n)), ch_->nowMs());
    if (n < static_cast<long>(sizeof buf)) break;
  }
  return true;
}

// One event from what is already known: wake-ups first, then decoded input.
bool PosixTerminal::nextEvent(InputEvent& ev) {
  // An event that inputPending has already taken goes first, which keeps the order.
  if (stash_) {
    ev = std::move(*stash_);
    stash_.reset();
    return true;
  }
  int sig = 0;
  unsigned w = ch_->takeWakeups(sig);
  if (w & WAKE_HANGUP) {
    ev = InputEvent{};
    ev.kind = InputEvent::Kind::Hangup;
    // Without a signal number the hangup is reported as SIGHUP.
    ev.signal = sig ? sig : SIGHUP;
    return true;
  }
  if (w & WAKE_STOP) {
    stopForJobControl();
    // The window may have changed while the process was stopped, so the caller is told to lay out
    // and draw again.
    w |= WAKE_RESIZE;
  }
  if ((w & WAKE_CONTINUED) && onScreen_) {
    // Stopped from outside: the shell has had the terminal meanwhile.
    ch_->takeTerminal();
    onScreen_ = false;
    enterScreen();
    w |= WAKE_RESIZE;
  }
  if (w & WAKE_RESIZE) {
    ev = InputEvent{};
    ev.kind = InputEvent::Kind::Resize;
    // Terminals differ in what a resize does to the cursor, so the cached state is dropped.
    styleKnown_ = false;
    curRow_ = curCol_ = -1;
    return true;
  }
  // gone_ is not cleared again, so the hangup is repeated on later calls and comes before
  // undecoded keys.
  if (gone_) {
    ev = InputEvent{};
    ev.kind = InputEvent::Kind::Hangup;
    ev.signal = SIGHUP;
    return true;
  }
  bool got = decoder_.next(ev, ch_->nowMs());
  // A mode report of 1 means set and 2 means reset; either way the terminal knows the mode.
  if (!syncConfirmed_ && (decoder_.syncOutputReport() == 1 || decoder_.syncOutputReport() == 2)) {
    syncConfirmed_ = true;
    // The way out now starts with the end of a synchronized frame, so the channel needs the new
    // bytes.
    ch_->setEmergencyRestore(leaveSequence());
  }
  return got;
}

bool PosixTerminal::waitInput(InputEvent& ev, int timeoutMs) {
  // Without the terminal (piped mode) there is nobody to type; standard
  // input belongs to the "-" argument. A wait with a limit still takes its
  // time (command-wait in a piped run).
  if (!open_) {
    if (timeoutMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    return false;
  }
  int64_t start = ch_->nowMs();
  for (;;) {
    // Reading comes before waiting, so input that has already arrived is returned even with a
    // timeout of 0.
    if (!gone_ && !pump()) gone_ = true;
    if (nextEvent(ev)) return true;
    int64_t now = ch_->nowMs();
    // Measured from the start of the call: with a limit of 100 and 30 ms gone, 70 remain. -1
    // stands for no limit.
    int64_t wait = timeoutMs < 0 ? -1 : start + timeoutMs - now;
    if (timeoutMs >= 0 && wait <= 0) return false;
    int64_t release = decoder_.msUntilRelease(now);
    // The decoder can hold input back for a while; with 500 ms left and a release due in 40, the
    // wait is 40.
    if (release >= 0 && (wait < 0 || release < wait)) wait = release;
    // Sent before sleeping, or the last drawing would stay unseen until the next event.
    flush();
    bool woke = ch_->wait(static_cast<int>(wait > INT_MAX ? INT_MAX : wait));
    // A child's output is for the caller to read: the wait ends here.
    if (woke && ch_->watchedReady()) {
      // Keys that came in together with the child's output are still picked up. False here can
      // come before the time is over.
      if (!gone_ && !pump()) gone_ = true;
      return nextEvent(ev);
    }
    // With a release pending the loop goes round once more, so the decoder can hand out the held
    // key before the limit ends the call.
    if (!woke && release < 0 && timeoutMs >= 0 && ch_->nowMs() >= start + timeoutMs) return false;
  }
}

void PosixTerminal::watchDescriptors(std::span<const int> fds) { ch_->watch(fds); }

// The channel reads keys from standard input whenever that is a terminal.
bool PosixTerminal::keysOnStandardInput() { return open_ && ::isatty(STDIN_FILENO); }

// Takes an event out to be sure there is one, then keeps it in stash_ for the next nextEvent. It
// neither waits nor flushes.
bool PosixTerminal::inputPending() {
  if (!open_) return false;
  if (stash_) return true;
  InputEvent ev;
  if (!gone_ && !pump()) gone_ = true;
  if (!nextEvent(ev)) return false;
  stash_ = std::move(ev);
  return true;
}

// Counts from construction, while the deadlines above use the channel's own clock.
int64_t PosixTerminal::nowMs() { return ch_->nowMs() - startMs_; }

std::optional<std::string> PosixTerminal::getEnv(std::string_view name) { return system_.getEnv(name); }
bool PosixTerminal::setEnv(std::string_view name, std::string_view value) { return system_.setEnv(name, value); }
std::optional<std::string> PosixTerminal::currentDir() { return system_.currentDir(); }
bool PosixTerminal::changeDir(std::string_view dir) { return system_.changeDir(dir); }
void PosixTerminal::keepSecretsFromDumps() { system_.keepSecretsFromDumps(); }
std::string PosixTerminal::platformName() { return system_.platformName(); }

}  // namespace jo
