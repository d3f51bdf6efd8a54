// The system-variable table: name, option, validator, redraw effect, getter
// and setter. A row without a getter keeps its value in the macro state;
// that is where variables of subsystems not built yet live.
#include "macro/system_variables.hh"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/command_table.hh"
#include "core/editor.hh"
#include "core/file_service.hh"
#include "core/loop.hh"
#include "core/options.hh"
#include "core/system_bits.hh"
#include "core/text_encoding_names.hh"
#include "core/utf8_boundary.hh"
#include "core/version.hh"
#include "display/colors.hh"
#include "display/display_state.hh"
#include "display/message_line.hh"
#include "display/mode_line.hh"
#include "display/screen_update.hh"
#include "display/window_chars.hh"
#include "display/windows.hh"
#include "input/input_state.hh"
#include "input/key_reader.hh"
#include "input/system_clipboard.hh"
#include "macro/macro_state.hh"
#include "macro/name_lists.hh"
#include "text/line_scheme.hh"
#include "macro/variables.hh"
#include "platform/platform.hh"
#include "text/buffer_list.hh"
#include "text/narrow.hh"

namespace jo {
namespace {

using Getter = std::string (*)(Editor&);
using Setter = int (*)(Editor&, std::string_view);

// How a written value is checked or adjusted before the setter sees it.
enum class Check : uint8_t {
  // The setter gets the text exactly as written and does any checking itself.
  None,
  // setSystemVariable returns 0 before a setter is looked for, which is why these rows have none.
  ReadOnly,
  NonNeg,    // negative stores 0
  MinOne,    // 0 stores 1
  // Passed on unchanged; the setters of these rows go through setScheme, which has scheme_check
  // judge the number.
  Scheme,    // a colour-scheme number
  FirstChar, // the first character is stored
  Max15,     // at most 15 characters
  // Masked, not clamped: 300 becomes 44 and -1 becomes 255.
  Byte,      // 8-bit number
  // Masked in the same way: 70000 becomes 4464 and -1 becomes 65535.
  Word,      // 16-bit number
};

// What a change redraws.
inline constexpr uint8_t RD_NONE = 0, RD_WINDOWS = 1, RD_MODES = 2, RD_ALL = 4, RD_BUFFER = 8;

// One row of the table. The option decides whether the build contains the variable. A row may have
// a setter but no getter; its setter then writes the stored value itself, as $box-chars and
// $timestamp do. The initial text matters just for rows without a getter, because the others never
// read the stored slot.
struct SysVar {
  std::string_view name;
  Opt option;
  Check check;
  uint8_t redraw;
  Getter get;   // null: the stored value
  Setter set;   // null: store the checked value
  std::string_view initial;
};

// Neither this nor buf checks for null. getSystemVariable and setSystemVariable turn away the
// buffer-, window-, line- and frame- rows while there is no current window, so the expressions in
// those rows can use both freely.
Window& win(Editor& ed) { return *ed.curWindow(); }
Buffer& buf(Editor& ed) { return *ed.curBuffer(); }
std::string num(long v) { return intToString(v); }
int32_t val(std::string_view v) { return macroInt(v); }

// A number without a command entry reads as an empty name, so a hook that is not set needs no
// special case.
std::string hookName(Editor& ed, int id) {
  CommandEntry* e = ed.commands.byId(id);
  return e ? e->name : "";
}
int setHook(Editor& ed, int32_t& hook, std::string_view v) {
  // The name is not checked: whatever find answers is stored, and the write counts as a success.
  // hookName maps the number back when the variable is read.
  hook = ed.commands.find(v);
  return 1;
}

// The bytes stay as they are; a dot or mark left inside a character that
// the new reading makes goes back to that character's start.
int setTextEncoding(Editor& ed, std::string_view v) {
  Buffer& bp = buf(ed);
  TextEncoding e;
  // An unknown name is refused before the buffer has been changed.
  if (!parseTextEncoding(v, e)) return 0;
  bp.encoding = e;
  if (e != TextEncoding::Utf8) return 1;
  // A null line (a mark that is not set) and an offset at or past the end of the line are left
  // alone, because no character starts there to go back to.
  auto snap = [](Line* lp, uint16_t& off) {
    if (!lp || off >= lp->length) return;
    // With a two-byte character at offsets 4 and 5, an offset of 5 goes back to 4, and one of 4
    // stays.
    off = static_cast<uint16_t>(utf8CharacterStart(reinterpret_cast<const unsigned char*>(lp->text()), lp->length, off));
  };
  // Dot and mark belong to the window, so each window showing this buffer has its own pair to put
  // right, not just the current one.
  forEachWindow(ed, [&](Window& w) {
    if (w.buffer != &bp) return;
    snap(w.dotLine, w.dotOffset);
    snap(w.markLine, w.markOffset);
    w.updateFlags |= UPD_MOVE;
  });
  return 1;
}

// The position of a letter is its bit number. Reading and writing $buffer-mask both use this
// string, so changing its order changes what a mask means.
constexpr std::string_view kMaskLetters = "luhs1234";

// Mask 0x13 has bits 0, 1 and 4 set and reads "lu1". The $buffer-mask setter takes the letters in
// any order and ignores others, so the result can be written straight back.
std::string maskLetters(uint8_t mask) {
  std::string s;
  for (int i = 0; i < 8; ++i)
    if (mask & (1 << i)) s += kMaskLetters[i];
  return s;
}

// One letter per row of kModes, in the order of that table.
std::string modeChars() {
  std::string s;
  for (const auto& m : kModes) s += m.letter;
  return s;
}

// Moves the dot to 0-based line no of the current buffer.
void gotoLine(Editor& ed, int32_t no) {
  Buffer& bp = buf(ed);
  // lineCount itself is a valid 0-based number, one past the counted lines, which is why
  // $window-eline reads lineCount + 1. With lineCount 10, writing 50 to $window-line arrives as 49
  // and ends at 10, which reads back as 11. A negative number is not caught here; the setter
  // refuses values below 1.
  if (no > bp.lineCount) no = bp.lineCount;
  Window& w = win(ed);
  w.setDot(lineAtNumber(bp, no), no, 0);
  w.updateFlags |= UPD_MOVE;
}

// Moves the dot to 0-based line no of the whole text, narrowed-out lines
// counted; a line they hide is widened into view.
void gotoWholeLine(Editor& ed, int32_t no) {
  Window& w = win(ed);
  // The dot needs the line's number within the visible ring, which differs from no when lines
  // above are narrowed out. revealWholeLine hands it back here, after any widening.
  int32_t ringNo = 0;
  Line* lp = revealWholeLine(ed, buf(ed), no, ringNo);
  w.setDot(lp, ringNo, 0);
  w.updateFlags |= UPD_MOVE;
}

// Clamps an offset write as $window-col does; 0 when it had to clamp.
int setOffset(Editor& ed, uint16_t& offset, Line* lp, int32_t v) {
  // The offset is moved even when the answer is 0, so a macro sees a failed write together with a
  // clamped position.
  if (v < 0) {
    offset = 0;
    return 0;
  }
  // In a buffer with BUF_NO_LOAD set the offset is taken as given, without comparing it with the
  // line's length, and no window update is asked for.
  if (buf(ed).state & BUF_NO_LOAD) {
    offset = static_cast<uint16_t>(v);
    return 1;
  }
  // The length itself is allowed, the place after the last character. On a line of 5, writing 5
  // succeeds, while 7 stores 5 and returns 0. Without a line, as for a mark that is not set, the
  // offset becomes 0.
  if (!lp || v > lp->length) {
    offset = lp ? lp->length : 0;
    return 0;
  }
  offset = static_cast<uint16_t>(v);
  win(ed).updateFlags |= UPD_MOVE;
  return 1;
}

std::string timeNow(Editor& ed) {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  // The offset goes in before the split into fields, so a shift carries over into hours, days and
  // years. Writes of $time add to it, so two writes of 60 move the clock by two minutes.
  time_t t = ts.tv_sec + ed.macro.timeOffset;
  struct tm tm;
  localtime_r(&t, &tm);
  char out[64];
  // Every field has a fixed width, padded with spaces, so macros can cut the text by position:
  // year 4, day of the year 3 (from 0), month 2, day 2, weekday 1 (Sunday is 0), hour, minute and
  // second 2 each, milliseconds 3. The time 9:07:03 and 45 ms ends the text as " 9 7 3 45".
  std::snprintf(out, sizeof out, "%4d%3d%2d%2d%1d%2d%2d%2d%3d", tm.tm_year + 1900, tm.tm_yday, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_wday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ts.tv_nsec / 1000000));
  return out;
}

// A new empty file, mode 0600, in $TMPDIR (an empty one counts as unset);
// the editor removes it at exit unless it has been moved away by then.
std::string tempName(Editor& ed) {
  std::string dir = ed.platform.getEnv("TMPDIR").value_or("");
  if (dir.empty()) dir = "/tmp";
  std::string path = dir + (dir.back() == '/' ? "" : "/") + "joXXXXXX";
  // mkstemp replaces the X characters inside path itself and creates the file in the same step, so
  // another process cannot take the name in between.
  int fd = mkstemp(path.data());
  if (fd < 0) {
    // strerror has to read errno before another call can change it. The macro gets the abort value
    // instead of a path.
    mlWrite(ed, ML_ERROR, "[Cannot make a temporary file in %s: %s]", dir.c_str(), std::strerror(errno));
    return std::string(kAbort);
  }
  struct stat st {};
  // Device and inode identify the file itself, not its name; removeTempFiles compares them at
  // exit. If fstat fails, the file is not recorded and so is not removed later. Each read of
  // $temp-name creates and records another file.
  if (::fstat(fd, &st) == 0) ed.macro.tempFiles.push_back({path, st.st_dev, st.st_ino});
  ::close(fd);
  return path;
}

// A xorshift step: starting from 1, the state becomes 270369. A state of 0 would stay 0 for good,
// so the state starts at 1 and the $random setter forces the lowest bit on. That setter seeds from
// the clock and ignores the value written.
uint32_t nextRandom(Editor& ed) {
  uint32_t& x = ed.macro.randomState;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  // The top bit is dropped from the answer to keep it from turning negative as a 32-bit number;
  // the state keeps all its bits.
  return x & 0x7fffffff;
}

// Empty names and names of other buffers are refused before anything changes. Writing the buffer's
// present name succeeds, because the buffer itself is left out of the comparison.
int renameBuffer(Editor& ed, std::string_view v) {
  if (v.empty()) return 0;
  Buffer* me = &buf(ed);
  for (Buffer* bp = ed.buffers; bp; bp = bp->next)
    if (bp != me && bp->name == v) return 0;
  me->name.assign(v);
  relinkBuffer(ed, *me);
  return 1;
}

int setLineScheme(Editor& ed, std::string_view v) {
  Window& w = win(ed);
  Buffer& bp = buf(ed);
  Line* lp = w.dotLine;
  int32_t n = val(v);
  // A negative number removes the line's own scheme, which lineScheme then reads back as -1.
  if (n < 0) {
    lp->flags &= static_cast<uint16_t>(~LINE_SCHEME_MASK);
  } else {
    // A line has room for a slot number in its top four bits, not for the scheme. The buffer's
    // lineSchemes table holds the scheme for each slot. Slot 3, for example, puts 0x3000 into the
    // flags; the mask keeps the other flags as they were.
    int slot = lineSchemeSlot(bp, static_cast<uint16_t>(n));
    lp->flags = static_cast<uint16_t>((lp->flags & ~LINE_SCHEME_MASK) | (slot << 12));
  }
  // The table row asks for no redraw, so the setter marks the line and the current window itself.
  lp->flags |= LINE_CHANGED;
  w.updateFlags |= UPD_LINES;
  return 1;
}

// Slot 0 means the line has no scheme of its own; any other slot is looked up in the buffer's
// table.
std::string lineScheme(Editor& ed) {
  int slot = win(ed).dotLine->flags >> 12;
  return slot ? num(buf(ed).lineSchemes[slot]) : "-1";
}

int setSystem(Editor& ed, std::string_view v) {
  uint32_t nv = static_cast<uint32_t>(val(v));
  uint32_t old = ed.settings.system;
  // Bits outside kWritable keep their old value whatever the macro writes.
  ed.settings.system = (old & ~sysbit::kWritable) | (nv & sysbit::kWritable);
  ed.display.garbage = true;
  std::string& wc = ed.display.windowChars;
  // The string may be shorter than the slots written below, so it is padded with spaces first.
  if (wc.size() < wchars::kCount) wc.resize(wchars::kCount, ' ');
  // While kVisibleWhite is on, the three display slots are copies of the source characters; while
  // it is off they are blanks. The sources themselves stay, so switching the bit on again brings
  // the characters back.
  for (int i = 0; i < 3; ++i)
    wc[wchars::kVisibleTab + i] = (nv & sysbit::kVisibleWhite) ? wc[wchars::kVisibleSources + i] : ' ';
  if (old & sysbit::kOneBackup) ed.settings.file.keptVersions = 0;
  return 1;
}

// Works out the name and nothing more: a buffer without a file gives an empty string.
std::string backupFileName(Editor& ed) {
  std::string out;
  if (!buf(ed).hasFile()) return out;
  makeSideName(ed, out, buf(ed).fileName, '~');
  return out;
}

// The stored form has forward slashes and a closing slash, so "C:\me" becomes "C:/me/". An empty
// value stays empty, which makes the $home getter fall back to the HOME environment variable.
int setHome(Editor& ed, std::string_view v) {
  std::string h(v);
  std::replace(h.begin(), h.end(), '\\', '/');
  if (!h.empty() && h.back() != '/') h += '/';
  ed.settings.home = h;
  return 1;
}

// The one write accepted is an empty value, which clears the record; any other text fails.
int setRecentKeys(Editor& ed, std::string_view v) {
  if (!v.empty()) return 0;
  clearRecentKeys(ed);
  return 1;
}

int setKeptVersions(Editor& ed, std::string_view v) {
  // With one backup per file chosen in $system, the write is ignored but still counts as a
  // success, so a macro that sets the number does not fail.
  if (ed.settings.system & sysbit::kOneBackup) return 1;
  int32_t n = val(v);
  ed.settings.file.keptVersions = n < 0 ? 0 : n;
  return 1;
}

// Replaces characters from the front: a short value changes the first ones and leaves the rest.
// Characters past kSettable are ignored, so slots beyond it cannot be reached from $window-chars.
int setWindowChars(Editor& ed, std::string_view v) {
  std::string& s = ed.display.windowChars;
  size_t n = std::min<size_t>(v.size(), wchars::kSettable);
  if (s.size() < n) s.resize(n, ' ');
  s.replace(0, n, v.substr(0, n));
  return 1;
}

// The row has no getter, so the stored slot is what a read returns. The slot must already exist
// here; setSystemVariable fills the table before it calls a setter. A value shorter than 11
// characters leaves the remaining ones unchanged.
int setBoxChars(Editor& ed, std::string_view v) {
  std::string& s = ed.macro.stored[findSystemVariable("box-chars")];
  size_t n = std::min<size_t>(v.size(), 11);
  s.replace(0, n, v.substr(0, n));
  return 1;
}

// Any character but '0' switches a mode on. Modes past the end of the value keep their state, so
// "01" turns the first off, the second on and touches no other.
int setShowModes(Editor& ed, std::string_view v) {
  auto& shown = ed.display.showModes;
  for (size_t i = 0; i < v.size() && i < shown.size(); ++i) shown[i] = v[i] != '0';
  return 1;
}

// Gives one digit per mode in the form setShowModes takes, so a macro can save the setting and
// write it back.
std::string showModes(Editor& ed) {
  std::string s;
  for (bool b : ed.display.showModes) s += b ? '1' : '0';
  return s;
}

// target holds eight times the scheme number, which is why the getters divide by 8 and the
// $global-scheme setter multiplies first. scheme_check also receives the current value, and its
// answer is stored as it comes. The write reports 1 whatever that answer is.
int setScheme(Editor& ed, uint16_t& target, std::string_view v) {
  target = static_cast<uint16_t>(scheme_check(ed, val(v), target));
  return 1;
}

// The command takes a change, not a size: going from 80 to 100 passes 20, and from 80 to 60 passes
// -20. The command's outcome is reduced to 1 or 0.
int setFrameSize(Editor& ed, CommandId command, int current, std::string_view v) {
  return executeIfBuilt(ed, command, 1, val(v) - current) > 0;
}

// The lambdas capture nothing, so they convert to plain function pointers and the whole table can
// be constexpr. The casts to void quiet warnings in rows that do not use a parameter.
#define GET(expr) [](Editor& ed) -> std::string { (void)ed; return expr; }
// The body is a single macro argument, so a comma in it must stand inside parentheses; braces do
// not protect one. The body needs its own return: above 0 means the value was taken and the row's
// redraw follows.
#define SET(body) [](Editor& ed, std::string_view v) -> int { (void)ed; (void)v; body }

// Rows in byte order of their names.
constexpr SysVar kAllVars[] = {
    {"auto-time", Opt::None, Check::NonNeg, RD_NONE, GET(num(ed.settings.file.autoTime)), SET(ed.settings.file.autoTime = val(v); return 1;), ""},
    {"box-chars", Opt::None, Check::None, RD_ALL, nullptr, SET(return setBoxChars(ed, v);), "|+++++++++-"},
    {"buffer-backup", Opt::None, Check::ReadOnly, RD_NONE, GET(backupFileName(ed)), nullptr, ""},
    {"buffer-bhook", Opt::Ext, Check::None, RD_NONE, GET(hookName(ed, buf(ed).bhook)), SET(return setHook(ed, buf(ed).bhook, v);), ""},
    {"buffer-bname", Opt::None, Check::None, RD_MODES, GET(buf(ed).name), SET(return renameBuffer(ed, v);), ""},
    {"buffer-dhook", Opt::Ext, Check::None, RD_NONE, GET(hookName(ed, buf(ed).dhook)), SET(return setHook(ed, buf(ed).dhook, v);), ""},
    {"buffer-ehook", Opt::Ext, Check::None, RD_NONE, GET(hookName(ed, buf(ed).ehook)), SET(return setHook(ed, buf(ed).ehook, v);), ""},
    {"buffer-fhook", Opt::Ext, Check::None, RD_NONE, GET(hookName(ed, buf(ed).fhook)), SET(return setHook(ed, buf(ed).fhook, v);), ""},
    {"buffer-fill-col", Opt::Ext, Check::NonNeg, RD_NONE, GET(num(buf(ed).fillCol)), SET(buf(ed).fillCol = static_cast<uint16_t>(val(v)); return 1;), ""},
    {"buffer-fill-mode", Opt::Ext, Check::FirstChar, RD_NONE, GET(buf(ed).fillMode ? std::string(1, static_cast<char>(buf(ed).fillMode)) : ""), SET(buf(ed).fillMode = v.empty() ? 0 : static_cast<uint8_t>(v[0]); return 1;), ""},
    {"buffer-fmod", Opt::None, Check::Word, RD_NONE, GET(num(buf(ed).fileMode)), SET(buf(ed).fileMode = static_cast<uint16_t>(val(v)); return 1;), ""},
    {"buffer-fname", Opt::None, Check::None, RD_MODES, GET(buf(ed).fileName), SET(buf(ed).fileName.assign(v); return 1;), ""},
    {"buffer-hilight", Opt::Hil, Check::Byte, RD_BUFFER, GET(num(buf(ed).hilight)), SET(buf(ed).hilight = static_cast<uint8_t>(val(v)); return 1;), ""},
    {"buffer-indent", Opt::Hil, Check::Byte, RD_NONE, GET(num(buf(ed).indent)), SET(buf(ed).indent = static_cast<uint8_t>(val(v)); return 1;), ""},
    {"buffer-indent-width", Opt::None, Check::MinOne, RD_NONE, GET(num(buf(ed).indentWidth)), SET(buf(ed).indentWidth = static_cast<uint8_t>(val(v)); return 1;), ""},
    {"buffer-input", Opt::None, Check::None, RD_NONE, GET(hookName(ed, buf(ed).inputHook)), SET(return setHook(ed, buf(ed).inputHook, v);), ""},
    {"buffer-mask", Opt::None, Check::None, RD_NONE, GET(maskLetters(buf(ed).charMask)),
     SET(uint8_t m = 0; for (int i = 0; i < 8; ++i) if (v.find(kMaskLetters[i]) != std::string_view::npos) m |= static_cast<uint8_t>(1 << i); buf(ed).charMask = m; return 1;), ""},
    {"buffer-mode-line", Opt::Ext, Check::None, RD_MODES, GET(buf(ed).hasModeLineFormat ? buf(ed).modeLineFormat : ed.display.modeLine),
     SET(buf(ed).modeLineFormat.assign(v); buf(ed).hasModeLineFormat = true; buf(ed).modeLineMask = static_cast<uint8_t>(modeLineMaskOf(buf(ed).modeLineFormat)); return 1;), ""},
    {"buffer-names", Opt::Ext, Check::None, RD_NONE, GET(readNameList(ed, NameListKind::Buffers)), SET(return writeNameList(ed, NameListKind::Buffers, v);), ""},
    {"buffer-scheme", Opt::None, Check::Scheme, RD_BUFFER, GET(num(buf(ed).scheme / 8)), SET(return setScheme(ed, buf(ed).scheme, v);), ""},
    {"buffer-tab-width", Opt::None, Check::MinOne, RD_WINDOWS, GET(num(buf(ed).tabWidth)), SET(buf(ed).tabWidth = static_cast<uint8_t>(val(v)); return 1;), ""},
    {"command-names", Opt::Ext, Check::None, RD_NONE, GET(readNameList(ed, NameListKind::Commands)), SET(return writeNameList(ed, NameListKind::Commands, v);), ""},
    {"crypt-cost", Opt::Cry, Check::None, RD_NONE, GET(num(ed.settings.file.cryptCost)),
     SET(int32_t c = val(v); if (c < 1 || c > kSealCostLevels) return 0; ed.settings.file.cryptCost = c; return 1;), ""},
    {"crypt-format", Opt::Cry, Check::None, RD_NONE, GET(num(ed.settings.file.cryptFormat)),
     SET(int32_t f = val(v); if (f != CRYPT_FORMAT_LEGACY && f != CRYPT_FORMAT_SEALED) return 0; ed.settings.file.cryptFormat = f; return 1;), ""},
    {"cursor-blink", Opt::None, Check::NonNeg, RD_NONE, GET(num(ed.input.cursorBlink)), SET(setCursorBlink(ed, static_cast<uint32_t>(val(v))); return 1;), ""},
    {"cursor-color", Opt::None, Check::NonNeg, RD_NONE, GET(num(ed.display.cursorColor)),
     SET(int c = val(v); ed.display.cursorColor = c < static_cast<int>(ed.display.colors.size()) ? c : 0; return 1;), ""},
    {"cursor-x", Opt::None, Check::ReadOnly, RD_NONE, GET(num(ed.display.cursorCol)), nullptr, ""},
    {"cursor-y", Opt::None, Check::ReadOnly, RD_NONE, GET(num(ed.display.cursorRow)), nullptr, ""},
    {"debug", Opt::Ext, Check::Byte, RD_NONE, GET(num(ed.macro.debug)), SET(ed.macro.debug = val(v); return 1;), ""},
    {"delay-time", Opt::Ext, Check::NonNeg, RD_NONE, GET(num(ed.input.delayTime)), SET(ed.input.delayTime = val(v); return 1;), ""},
    {"file-ignore", Opt::Ext, Check::None, RD_NONE, GET(ed.display.fileIgnore), SET(ed.display.fileIgnore.assign(v); return 1;), ""},
    {"file-names", Opt::Ext, Check::None, RD_NONE, GET(readNameList(ed, NameListKind::Files)), SET(return writeNameList(ed, NameListKind::Files, v);), ""},
    {"file-template", Opt::Hil, Check::None, RD_NONE, nullptr, nullptr, ""},
    {"fill-bullet", Opt::Ext, Check::Max15, RD_NONE, nullptr, nullptr, "*)].-"},
    {"fill-bullet-len", Opt::Ext, Check::Byte, RD_NONE, nullptr, nullptr, "15"},
    {"fill-col", Opt::Ext, Check::NonNeg, RD_NONE, GET(num(ed.settings.fillCol)), SET(ed.settings.fillCol = val(v); return 1;), ""},
    {"fill-eos", Opt::Ext, Check::Max15, RD_NONE, GET(ed.settings.fillEos), SET(ed.settings.fillEos.assign(v); return 1;), ""},
    {"fill-eos-len", Opt::Ext, Check::Byte, RD_NONE, nullptr, nullptr, "1"},
    {"fill-ignore", Opt::Ext, Check::Max15, RD_NONE, nullptr, nullptr, ">_@"},
    {"fill-mode", Opt::Ext, Check::FirstChar, RD_NONE, GET(ed.settings.fillMode ? std::string(1, static_cast<char>(ed.settings.fillMode)) : ""),
     SET(ed.settings.fillMode = v.empty() ? 0 : static_cast<unsigned char>(v[0]); return 1;), ""},
    {"find-words", Opt::Spe, Check::None, RD_NONE, GET(ed.macro.nextFoundWord ? ed.macro.nextFoundWord(ed) : std::string()),
     SET(return ed.macro.startFindWords ? ed.macro.startFindWords(ed, v) : 0;), ""},
    {"frame-depth", Opt::None, Check::None, RD_ALL, GET(num(ed.curFrame->lastRow + 1)), SET(return setFrameSize(ed, CommandId::changeFrameDepth, ed.curFrame->lastRow + 1, v);), ""},
    {"frame-id", Opt::Fra, Check::None, RD_NONE, GET(num(ed.curFrame->id)), SET(ed.curFrame->id = static_cast<uint32_t>(val(v)); return 1;), ""},
    {"frame-width", Opt::None, Check::None, RD_ALL, GET(num(ed.curFrame->width)), SET(return setFrameSize(ed, CommandId::changeFrameWidth, ed.curFrame->width, v);), ""},
    {"global-fmod", Opt::None, Check::Word, RD_NONE, GET(num(ed.settings.globalFmod)), SET(ed.settings.globalFmod = static_cast<uint16_t>(val(v)); return 1;), ""},
    {"global-scheme", Opt::None, Check::Scheme, RD_ALL, GET(num(ed.settings.globalScheme)),
     SET(uint16_t s = static_cast<uint16_t>(ed.settings.globalScheme * 8); setScheme(ed, s, v); ed.settings.globalScheme = s / 8; return 1;), ""},
    {"home", Opt::None, Check::None, RD_NONE, GET(ed.settings.home.empty() ? ed.platform.getEnv("HOME").value_or("") : ed.settings.home), SET(return setHome(ed, v);), ""},
    {"idle-time", Opt::Ext, Check::NonNeg, RD_NONE, GET(num(ed.input.idleTime)), SET(ed.input.idleTime = val(v); return 1;), ""},
    {"indent-width", Opt::None, Check::MinOne, RD_NONE, GET(num(ed.settings.indentWidth)), SET(ed.settings.indentWidth = val(v); return 1;), ""},
    {"kept-versions", Opt::None, Check::None, RD_NONE, GET(num(ed.settings.file.keptVersions)), SET(return setKeptVersions(ed, v);), ""},
    {"line-flags", Opt::Ext, Check::None, RD_NONE, GET(num(win(ed).dotLine->flags)),
     SET(Line* lp = win(ed).dotLine; lp->flags = static_cast<uint16_t>((lp->flags & ~LINE_USER_BITS) | (val(v) & LINE_USER_BITS)); return 1;), ""},
    {"line-scheme", Opt::Ext, Check::None, RD_NONE, GET(lineScheme(ed)), SET(return setLineScheme(ed, v);), ""},
    {"line-template", Opt::Ext, Check::None, RD_NONE, nullptr, nullptr, ""},
    {"ml-scheme", Opt::None, Check::Scheme, RD_ALL, GET(num(ed.display.mlScheme / 8)), SET(return setScheme(ed, ed.display.mlScheme, v);), ""},
    {"mode-chars", Opt::Ext, Check::ReadOnly, RD_NONE, GET(modeChars()), nullptr, ""},
    {"mode-line", Opt::None, Check::None, RD_MODES, GET(ed.display.modeLine), SET(ed.display.modeLine.assign(v); return 1;), ""},
    {"mode-line-scheme", Opt::None, Check::Scheme, RD_MODES, GET(num(ed.display.modeLineScheme / 8)), SET(return setScheme(ed, ed.display.modeLineScheme, v);), ""},
    {"mode-names", Opt::Ext, Check::None, RD_NONE, GET(readNameList(ed, NameListKind::Modes)), SET(return writeNameList(ed, NameListKind::Modes, v);), ""},
    {"mouse", Opt::Mou, Check::None, RD_NONE, GET(num(static_cast<int32_t>(ed.input.mouse))), SET(setMouseSetting(ed, static_cast<uint32_t>(val(v))); return 1;), ""},
    {"mouse-pos", Opt::Mou, Check::None, RD_NONE, GET(num(ed.display.mousePos)), SET(ed.display.mousePos = val(v); return 1;), ""},
    {"mouse-x", Opt::Mou, Check::None, RD_NONE, GET(num(ed.input.mouseX)), SET(ed.input.mouseX = val(v); return 1;), ""},
    {"mouse-y", Opt::Mou, Check::None, RD_NONE, GET(num(ed.input.mouseY)), SET(ed.input.mouseY = val(v); return 1;), ""},
    {"osd-scheme", Opt::Osd, Check::Scheme, RD_ALL, GET(num(ed.display.osdScheme / 8)), SET(return setScheme(ed, ed.display.osdScheme, v);), ""},
    {"pause-time", Opt::Ext, Check::Word, RD_NONE, GET(num(ed.display.pauseTime)), SET(ed.display.pauseTime = val(v); return 1;), ""},
    {"platform", Opt::None, Check::ReadOnly, RD_NONE, GET(ed.platform.platformName()), nullptr, ""},
    {"progname", Opt::None, Check::ReadOnly, RD_NONE, GET(ed.settings.progName.empty() ? ed.start.programPath : ed.settings.progName), nullptr, ""},
    {"random", Opt::Ext, Check::None, RD_NONE, GET(num(nextRandom(ed))),
     SET(ed.macro.randomState = static_cast<uint32_t>(std::time(nullptr)) | 1u; return 1;), ""},
    {"rcs-ci-com", Opt::Rcs, Check::None, RD_NONE, nullptr, nullptr, ""},
    {"rcs-cif-com", Opt::Rcs, Check::None, RD_NONE, nullptr, nullptr, ""},
    {"rcs-co-com", Opt::Rcs, Check::None, RD_NONE, nullptr, nullptr, ""},
    {"rcs-cou-com", Opt::Rcs, Check::None, RD_NONE, nullptr, nullptr, ""},
    {"rcs-file", Opt::Rcs, Check::None, RD_NONE, nullptr, nullptr, ""},
    {"rcs-ue-com", Opt::Rcs, Check::None, RD_NONE, nullptr, nullptr, ""},
    {"recent-keys", Opt::Ext, Check::None, RD_NONE, GET(recentKeys(ed)), SET(return setRecentKeys(ed, v);), ""},
    {"repeat-time", Opt::Ext, Check::NonNeg, RD_NONE, GET(num(ed.input.repeatTime)), SET(ed.input.repeatTime = val(v); return 1;), ""},
    {"result", Opt::None, Check::None, RD_NONE, GET(ed.macro.result), SET(ed.macro.result.assign(v.substr(0, 1023)); return 1;), ""},
    {"scroll", Opt::None, Check::Byte, RD_NONE, GET(num(ed.display.scroll)), SET(ed.display.scroll = static_cast<uint8_t>(val(v)); return 1;), ""},
    {"scroll-bar", Opt::None, Check::None, RD_ALL, GET(num(ed.display.scrollBar)), SET(ed.display.scrollBar = static_cast<uint16_t>(val(v) & 0x1ff); layoutAllFrames(ed); return 1;), ""},
    {"scroll-bar-scheme", Opt::None, Check::Scheme, RD_ALL, GET(num(ed.display.scrollBarScheme / 8)), SET(return setScheme(ed, ed.display.scrollBarScheme, v);), ""},
    {"search-path", Opt::None, Check::None, RD_NONE, GET(ed.settings.searchPath), SET(ed.settings.searchPath.assign(v); return 1;), ""},
    {"show-modes", Opt::Ext, Check::None, RD_MODES, GET(showModes(ed)), SET(return setShowModes(ed, v);), ""},
    {"show-region", Opt::Ext, Check::Word, RD_NONE, GET(num(ed.exec.showRegion)), SET(ed.exec.showRegion = val(v); return 1;), ""},
    {"status", Opt::None, Check::ReadOnly, RD_NONE, GET(ed.exec.status > 0 ? "1" : "0"), nullptr, ""},
    {"system", Opt::None, Check::None, RD_ALL, GET(num(ed.settings.system)), SET(return setSystem(ed, v);), ""},
    {"tab-width", Opt::None, Check::MinOne, RD_WINDOWS, GET(num(ed.settings.tabWidth)), SET(ed.settings.tabWidth = val(v); return 1;), ""},
    {"temp-name", Opt::Ext, Check::ReadOnly, RD_NONE, GET(tempName(ed)), nullptr, ""},
    {"term-clipboard", Opt::Ext, Check::None, RD_NONE, GET(num(clipboardOn(ed))), SET(return setTermClipboard(ed, val(v));), ""},
    {"term-title", Opt::Ext, Check::None, RD_NONE, GET(num(ed.input.termTitle)), SET(ed.input.termTitle = val(v) != 0; return 1;), ""},
    {"text-encoding", Opt::Ext, Check::None, RD_BUFFER, GET(textEncodingName(buf(ed).encoding)), SET(return setTextEncoding(ed, v);), ""},
    {"time", Opt::Ext, Check::None, RD_NONE, GET(timeNow(ed)), SET(ed.macro.timeOffset += val(v); return 1;), ""},
    {"timestamp", Opt::Tim, Check::None, RD_NONE, nullptr, SET(ed.macro.stored[findSystemVariable("timestamp")].assign(v.substr(0, 39)); return 1;), "<%Y%M%D\\.%h%m>"},
    {"trunc-scheme", Opt::None, Check::Scheme, RD_ALL, GET(num(ed.display.truncScheme / 8)), SET(return setScheme(ed, ed.display.truncScheme, v);), ""},
    {"user-name", Opt::None, Check::ReadOnly, RD_NONE, GET(ed.settings.userName), nullptr, ""},
    {"user-path", Opt::None, Check::None, RD_NONE, GET(ed.settings.userPath), SET(ed.settings.userPath.assign(v); return 1;), ""},
    {"variable-names", Opt::Ext, Check::None, RD_NONE, GET(readNameList(ed, NameListKind::Variables)), SET(return writeNameList(ed, NameListKind::Variables, v);), ""},
    {"version", Opt::None, Check::ReadOnly, RD_NONE, GET("20060909"), nullptr, ""},
    {"window-acol", Opt::None, Check::None, RD_NONE, GET(num(displayColumn(ed, win(ed), win(ed).dotOffset))),
     SET(Window& w = win(ed); w.dotOffset = static_cast<uint16_t>(offsetAtColumn(ed, *w.buffer, w.dotLine, val(v))); w.updateFlags |= UPD_MOVE; return 1;), ""},
    {"window-aline", Opt::Ext, Check::None, RD_NONE, GET(num(wholeLineNumber(buf(ed), win(ed).dotLine) + 1)),
     SET(if (val(v) < 1) return 0; gotoWholeLine(ed, val(v) - 1); return 1;), ""},
    {"window-chars", Opt::None, Check::None, RD_ALL, GET(ed.display.windowChars), SET(return setWindowChars(ed, v);), ""},
    {"window-col", Opt::None, Check::None, RD_NONE, GET(num(win(ed).dotOffset)), SET(return setOffset(ed, win(ed).dotOffset, win(ed).dotLine, val(v));), ""},
    {"window-depth", Opt::Ext, Check::ReadOnly, RD_NONE, GET(num(win(ed).depth)), nullptr, ""},
    {"window-eline", Opt::Ext, Check::ReadOnly, RD_NONE, GET(num(buf(ed).lineCount + 1)), nullptr, ""},
    {"window-flags", Opt::Ext, Check::Word, RD_NONE, GET(num(win(ed).flags)), SET(win(ed).flags = static_cast<uint16_t>(val(v)); return 1;), ""},
    {"window-id", Opt::Ext, Check::None, RD_NONE, GET(num(win(ed).id)), SET(win(ed).id = static_cast<uint32_t>(val(v)); return 1;), ""},
    {"window-line", Opt::None, Check::None, RD_NONE, GET(num(win(ed).dotLineNo + 1)),
     SET(if (val(v) < 1) return 0; if (buf(ed).state & BUF_NO_LOAD) { win(ed).dotLineNo = val(v) - 1; return 1; } gotoLine(ed, val(v) - 1); return 1;), ""},
    {"window-mark-col", Opt::Ext, Check::None, RD_NONE, GET(num(win(ed).markOffset)), SET(return setOffset(ed, win(ed).markOffset, win(ed).markLine, val(v));), ""},
    {"window-mark-line", Opt::Ext, Check::None, RD_NONE, GET(num(win(ed).markLine ? win(ed).markLineNo + 1 : 0)),
     SET(Window& w = win(ed); int32_t n = val(v); if (n < 0) return 0; w.markOffset = 0; if (n == 0) { w.markLine = nullptr; w.markLineNo = 0; return 1; }
         if (buf(ed).state & BUF_NO_LOAD) { w.markLineNo = n - 1; return 1; }
         int32_t no = std::min(n - 1, buf(ed).lineCount); w.setMark(lineAtNumber(buf(ed), no), no, 0); return 1;), ""},
    {"window-mode-line", Opt::Ext, Check::ReadOnly, RD_NONE, GET(num(win(ed).topRow + win(ed).depth)), nullptr, ""},
    {"window-scroll-bar", Opt::Ext, Check::ReadOnly, RD_NONE, GET(num(win(ed).leftCol + win(ed).width)), nullptr, ""},
    {"window-width", Opt::Ext, Check::ReadOnly, RD_NONE, GET(num(win(ed).width)), nullptr, ""},
    {"window-x-scroll", Opt::Ext, Check::NonNeg, RD_WINDOWS, GET(num(win(ed).scroll)), SET(win(ed).scroll = static_cast<uint16_t>(val(v)); return 1;), ""},
    {"window-xcl-scroll", Opt::Ext, Check::NonNeg, RD_WINDOWS, GET(num(win(ed).lineScroll)),
     SET(Window& w = win(ed); int32_t n = val(v); if (n >= w.dotLine->length) n = w.dotLine->length ? w.dotLine->length - 1 : 0; w.lineScroll = static_cast<uint16_t>(n); return 1;), ""},
    {"window-y-scroll", Opt::Ext, Check::NonNeg, RD_WINDOWS, GET(num(win(ed).topLineNo)),
     SET(Window& w = win(ed); int32_t n = val(v); int32_t lc = buf(ed).lineCount; if (lc && n >= lc) n = lc - 1; w.topLineNo = n; return 1;), ""},
};

#undef GET
#undef SET

constexpr int kAllVarCount = sizeof(kAllVars) / sizeof(kAllVars[0]);
// 108 of the editor's own, $crypt-cost and $crypt-format of the sealed
// format, $text-encoding, and $term-clipboard and $term-title of the terminal.
static_assert(kAllVarCount == 113, "the full build has 113 system variables");

// Strictly ascending also rules out two rows with one name. findSystemVariable halves its range by
// this order, so a row in the wrong place could not be found reliably.
constexpr bool varsSorted() {
  for (int i = 1; i < kAllVarCount; ++i)
    if (!(kAllVars[i - 1].name < kAllVars[i].name)) return false;
  return true;
}
static_assert(varsSorted(), "system variables must be in strictly ascending byte order");

// Counts the rows whose option the build has, at compile time, so that the assertion below stops
// the build when a row is added, dropped or given another option without its count being adjusted.
constexpr int builtVarCount() {
  int c = 0;
  for (const auto& v : kAllVars) c += hasOption(v.option);
  return c;
}
static_assert(kReducedBuild ? builtVarCount() == 43 : builtVarCount() == 113);

// Reduced-build membership follows each row's option; rows of options the
// build lacks are left out of the search.
std::array<int, kAllVarCount> buildIndex(int& count) {
  // Rows are taken in table order, so the index stays sorted by name and can be searched by
  // halves. Entries from count on stay 0 and mean nothing. If row 3 is left out, position 3 holds
  // row 4.
  std::array<int, kAllVarCount> idx{};
  count = 0;
  for (int i = 0; i < kAllVarCount; ++i)
    if (hasOption(kAllVars[i].option)) idx[count++] = i;
  return idx;
}

struct Index {
  // Must stay declared before rows. Members are initialised in this order, and buildIndex writes
  // count while rows is being set up; the other way round, the 0 here would wipe out the result.
  int count = 0;
  std::array<int, kAllVarCount> rows = buildIndex(count);
};
// Built on the first call and kept for the rest of the run.
const Index& index() {
  static const Index ix;
  return ix;
}

// The effects are bits and may be combined. RD_ALL also marks the whole screen as garbage,
// RD_MODES touches mode lines alone, and RD_BUFFER is limited to windows showing the current
// buffer. RD_NONE passes no test and so changes no flag.
void redraw(Editor& ed, uint8_t what) {
  if (what & RD_ALL) ed.display.garbage = true;
  forEachWindow(ed, [&](Window& w) {
    if (what & (RD_WINDOWS | RD_ALL)) w.updateFlags |= UPD_ALL;
    if (what & RD_MODES) w.updateFlags |= UPD_MODE;
    if ((what & RD_BUFFER) && w.buffer == ed.curBuffer()) w.updateFlags |= UPD_ALL;
  });
}

}  // namespace

// This count and the names below use positions in the build's index, the same numbers that
// findSystemVariable returns and that getSystemVariable, setSystemVariable and the stored values
// take.
int systemVariableCount() { return index().count; }
// The position is not checked; it must be from 0 to systemVariableCount() - 1.
std::string_view systemVariableName(int i) { return kAllVars[index().rows[i]].name; }
// This pair numbers the full table instead, including rows the build leaves out. Its numbers must
// not be mixed with index positions, which differ as soon as a row before them is missing.
int allSystemVariableCount() { return kAllVarCount; }
std::string_view allSystemVariableName(int i) { return kAllVars[i].name; }

int findSystemVariable(std::string_view name) {
  const Index& ix = index();
  int lo = 0, hi = ix.count - 1;
  // Names count up to 14 characters, so "window-mark-column" finds $window-mark-col. Rows are cut
  // in the same way below, and a new row must therefore differ from all others within its first 14
  // characters.
  std::string_view key = name.substr(0, 14);
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    std::string_view row = kAllVars[ix.rows[mid]].name.substr(0, 14);
    int c = key.compare(row);
    // The answer is the position in the index, not the row number in the table.
    if (c == 0) return mid;
    if (c < 0) hi = mid - 1;
    else lo = mid + 1;
  }
  // Callers must test for -1 before using the result, since the functions below do not check their
  // index.
  return -1;
}

// Fills the stored values on first use; a table that is not empty counts as done, so values
// already written survive. There is a slot for each variable of the build, even those with a
// getter, so that one position serves both the index and this table.
static void ensureStored(Editor& ed) {
  auto& st = ed.macro.stored;
  if (!st.empty()) return;
  st.resize(index().count);
  for (int i = 0; i < index().count; ++i) st[i] = kAllVars[index().rows[i]].initial;
}

// Reading can have effects: the name lists move to their next entry, $random steps its state and
// $temp-name creates a file. Callers should read once and keep the text if they need it twice.
std::string getSystemVariable(Editor& ed, int i) {
  ensureStored(ed);
  const SysVar& v = kAllVars[index().rows[i]];
  if (v.get) {
    // These getters go through the current window, buffer or frame, so without a window they are
    // not called and the variable reads as empty.
    if (!ed.curWindow() && (v.name.starts_with("buffer-") || v.name.starts_with("window-") || v.name.starts_with("line-") ||
                            v.name.starts_with("frame-")))
      return "";
    return v.get(ed);
  }
  return ed.macro.stored[i];
}

// The value is checked or adjusted first, then given to the setter or stored, and the redraw comes
// last so that it acts on the new state. A result of 0 means the write was refused or, for some
// variables, clamped.
int setSystemVariable(Editor& ed, int i, std::string_view value) {
  ensureStored(ed);
  const SysVar& v = kAllVars[index().rows[i]];
  std::string checked(value);
  switch (v.check) {
    case Check::ReadOnly: return 0;
    case Check::NonNeg: checked = intToString(std::max(0, macroInt(value))); break;
    // Zero alone is replaced; a negative number goes on to the setter as it is.
    case Check::MinOne: checked = intToString(macroInt(value) == 0 ? 1 : macroInt(value)); break;
    case Check::FirstChar: checked = value.substr(0, 1); break;
    case Check::Max15: checked = value.substr(0, 15); break;
    case Check::Byte: checked = intToString(macroInt(value) & 0xff); break;
    case Check::Word: checked = intToString(macroInt(value) & 0xffff); break;
    // Left to setScheme, because the check needs the value the variable holds now, which is not
    // known here.
    case Check::Scheme: break;
    case Check::None: break;
  }
  if (v.set) {
    // Same rule as for reading, but a write fails instead of passing silently.
    if (!ed.curWindow() && (v.name.starts_with("buffer-") || v.name.starts_with("window-") || v.name.starts_with("line-") ||
                            v.name.starts_with("frame-")))
      return 0;
    // The setter sees the adjusted text, not what the macro wrote. A result of 0 or less skips the
    // redraw and goes back to the caller unchanged.
    int r = v.set(ed, checked);
    if (r > 0) redraw(ed, v.redraw);
    return r;
  }
  // Reached by rows without a setter, which have no getter either, so the next read returns
  // exactly this text.
  ed.macro.stored[i] = checked;
  redraw(ed, v.redraw);
  return 1;
}

// lstat looks at the name itself, so a symbolic link now standing there is not followed and, not
// being a regular file, stays. The path, device and inode must all still fit the file tempName
// made. Failures to remove a file are ignored.
void removeTempFiles(Editor& ed) {
  for (const TempFile& t : ed.macro.tempFiles) {
    struct stat st {};
    // A name that now holds another file (the macro moved ours away) stays.
    if (::lstat(t.path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == t.device && st.st_ino == t.inode)
      ::unlink(t.path.c_str());
  }
  // Emptying the list makes a second call do nothing.
  ed.macro.tempFiles.clear();
}

}  // namespace jo
