// The message writer: formatting, cutting to the frame width, the pause and
// any-key waits, and saving a prompt that a message interrupts.
#include "display/message_line.hh"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/editor.hh"
#include "core/key_source.hh"
#include "display/display_state.hh"
#include "display/screen_update.hh"
#include "platform/platform.hh"

namespace jo {
namespace {

// Turns formatted messages into the text of the message line and draws it on the frame's last row.
// mlWrite and ml_write format through writeV, then mlWriteText decides whether the text goes to a
// standard stream, the log or the screen. The state lives in ed.display: the message, its cursor
// column and flags telling whether a prompt is active or interrupted. A message that arrives
// during a prompt saves it, and mlErase brings it back. Drawing is kept apart from that state, so
// the row can be redrawn from it at any time.
std::string formatMessage(const char* fmt, va_list ap, int width) {
  std::string out;
  char num[32];
  for (const char* p = fmt; *p; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    char c = *++p;
    // A lone % at the end of the format is dropped.
    if (!c) break;
    switch (c) {
      case 'd': std::snprintf(num, sizeof num, "%d", va_arg(ap, int)); out += num; break;
      // Reads a long, so the caller must pass one; an int here would be undefined behaviour.
      case 'D': std::snprintf(num, sizeof num, "%lld", static_cast<long long>(va_arg(ap, long))); out += num; break;
      case 'o': std::snprintf(num, sizeof num, "%o", va_arg(ap, unsigned)); out += num; break;
      case 'x': std::snprintf(num, sizeof num, "%X", va_arg(ap, unsigned)); out += num; break;
      case 'c': out += static_cast<char>(va_arg(ap, int)); break;
      // A null pointer prints as nothing. An argument wider than the frame also replaces what was
      // written before it: at width 10 a 14-byte name leaves just its last 10 bytes, followed by
      // the rest of the format.
      case 's': {
        const char* s = va_arg(ap, const char*);
        std::string_view sv = s ? s : "";
        // A string wider than the frame keeps only its own tail.
        if (width > 0 && static_cast<int>(sv.size()) > width) out = sv.substr(sv.size() - width);
        else out += sv;
        break;
      }
      // Any other character stands for itself and uses up no argument, which is how %% gives one
      // percent sign.
      default: out += c; break;
    }
  }
  return out;
}

int frameWidth(const Editor& ed) { return ed.curFrame ? ed.curFrame->width : 80; }

bool canDraw(const Editor& ed) {
  return ed.display.screenReady && !ed.display.mlDisabled && !ed.start.piped && ed.curFrame;
}

// The Recording state is suspended while the key is read and put back afterwards. The closing
// mlErase restores a prompt that the message had interrupted.
void waitAnyKey(Editor& ed) {
  mlShowTag(ed, "<ANY KEY>");
  placeCursor(ed);
  ed.platform.flush();
  KbdMacroState saved = ed.exec.kbdMacro;
  if (saved == KbdMacroState::Recording) ed.exec.kbdMacro = KbdMacroState::Stopped;
  // A resize is no answer: redraw and keep waiting.
  while (get_key(ed) == key::kRedraw) {
    // The tag exists only in the screen cells, not in the message text, so it has to be drawn
    // again after each redraw.
    ed.display.garbage = true;
    update_screen(ed, true);
    mlShowTag(ed, "<ANY KEY>");
    placeCursor(ed);
    ed.platform.flush();
  }
  ed.exec.kbdMacro = saved;
  mlErase(ed, 0);
}

int writeV(Editor& ed, unsigned flags, const char* fmt, va_list ap) {
  // A literal text skips the formatter, so percent signs in it stay as they are.
  if (flags & ML_LITERAL) return mlWriteText(ed, flags, fmt);
  std::string s = formatMessage(fmt, ap, frameWidth(ed));
  return mlWriteText(ed, flags, s);
}

}  // namespace

void waitPause(Editor& ed) {
  ed.platform.flush();
  if (keyWaiting(ed)) return;
  waitKeyFor(ed, ed.display.pauseTime);
}

// Width 0 turns off the cutting of long %s arguments.
std::string mlFormat(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string s = formatMessage(fmt, ap, 0);
  va_end(ap);
  return s;
}

void renderMessageLine(Editor& ed, bool force) {
  if (!canDraw(ed)) return;
  Frame& fr = *ed.curFrame;
  ensureScreen(ed, fr);
  const DisplayState& ds = ed.display;
  int w = fr.width;
  // The row starts as all blanks, so a short message also wipes the rest of a longer one.
  std::vector<uint8_t> chars(w, ' ');
  std::vector<uint16_t> schemes(w, ds.mlScheme);
  for (int i = 0; i < w && i < static_cast<int>(ds.message.size()); ++i)
    chars[i] = static_cast<uint8_t>(ds.message[i]);
  putScreenCells(ed, fr.lastRow, 0, chars.data(), schemes.data(), w, force);
  fr.view.rows[fr.lastRow].kind = 0;
  // The full row has just covered the tag, so it goes on again last.
  if (ds.bellShown) mlShowTag(ed, kBellTag);
}

// Finds out whether the bell wrote its tag by comparing the message before and after; if it did
// not, nothing more happens.
void mlRing(Editor& ed, bool abort) {
  DisplayState& ds = ed.display;
  const std::string before = ds.message;
  if (abort) bell_abort(ed);
  else bell(ed, 1);
  std::string& m = ds.message;
  const size_t n = std::char_traits<char>::length(kBellTag);
  if (m == before || m.size() < n || m.compare(m.size() - n, n, kBellTag) != 0) return;
  // The bell wrote its tag into the text; keep the text as written and draw
  // the tag over the line's end instead, so it can be told apart.
  m.resize(m.size() - n);
  // What is left being the start of the old text means the tag had displaced its end. At width 10,
  // "0123456789" turned into "0123[BELL]" gets its full text back, and the tag is only drawn over
  // columns 4 to 9. Otherwise the blanks put before the tag are trimmed.
  if (before.compare(0, m.size(), m) == 0) {
    m = before;
  } else {
    while (!m.empty() && m.back() == ' ') m.pop_back();
  }
  ds.bellShown = true;
  renderMessageLine(ed, false);
}

void mlShowTag(Editor& ed, std::string_view tag) {
  if (!canDraw(ed)) return;
  Frame& fr = *ed.curFrame;
  int n = static_cast<int>(tag.size());
  // Ends the tag at the right edge: "<ANY KEY>" has 9 characters and starts at column 71 of 80.
  int col = std::max(fr.width - n, 0);
  std::vector<uint16_t> schemes(n, static_cast<uint16_t>(ed.settings.globalScheme * 8 + 1));
  putScreenCells(ed, fr.lastRow, col, reinterpret_cast<const uint8_t*>(tag.data()), schemes.data(), n);
  ed.display.messageHoldsText = true;
}

int mlWriteText(Editor& ed, unsigned flags, std::string_view text) {
  DisplayState& ds = ed.display;
  // All bits of ML_ABORT must be set to give -1; other errors give 0 and plain messages 1, so a
  // command can return the result as its own.
  int result = (flags & ML_ABORT) == ML_ABORT ? -1 : (flags & ML_ERROR) ? 0 : 1;
  // Errors are recorded before any of the early returns, so lastError and errorCount are right
  // even when nothing is shown.
  if (flags & ML_ERROR) {
    ds.lastError.assign(text);
    ++ds.errorCount;
  }
  const bool inMacro = ed.exec.macroRunning > 0;
  // In a running macro such a plain message vanishes, while an error still shows unless messages
  // are suppressed.
  if ((flags & ML_NOTMACRO) && inMacro) {
    if (!(flags & ML_ERROR)) return 1;
    if (ds.messageSuppression > 0) return result;
  }
  // Without a screen there is nothing to ring or to show "[BELL]" on.
  const bool ring = (flags & ML_ERROR) && !ed.start.piped && ds.screenReady;
  if (flags & (ML_STDOUT | ML_STDERR)) {
    std::FILE* fp = (flags & ML_STDOUT) ? stdout : stderr;
    std::fwrite(text.data(), 1, text.size(), fp);
    std::fputc('\n', fp);
    std::fflush(fp);
    if (ring) bell_abort(ed);
    return result;
  }
  // Before the screen is ready any message without a stream flag, even a harmless one, ends the
  // process with status 1.
  if (!ds.screenReady) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    std::exit(1);
  }
  if (ds.mlDisabled) {
    if (ring) bell_abort(ed);
    return result;
  }
  ds.messageLog.add(text);
  if (ed.start.piped) {
    if (!ed.start.quietPiped) {
      std::fwrite(text.data(), 1, text.size(), stderr);
      std::fputc('\n', stderr);
    }
    return result;
  }
  // Clearing MLF_PROMPT here means a second message does not overwrite the saved prompt with the
  // first message.
  if (ds.mlFlags & MLF_PROMPT) {
    ds.savedPrompt = ds.message;
    ds.savedColumn = ds.mlColumn;
    ds.mlFlags = static_cast<uint8_t>((ds.mlFlags & ~MLF_PROMPT) | MLF_INTERRUPTED);
  }
  ds.bellShown = false;
  int width = frameWidth(ed);
  std::string shown(text);
  // Keeps the end of a long message: 100 bytes at width 80 lose their first 20.
  if (static_cast<int>(shown.size()) > width) shown = shown.substr(shown.size() - width);
  ds.message = shown;
  ds.messageHoldsText = !shown.empty();
  if (!(flags & ML_KEEP_COLUMN))
    ds.mlColumn = static_cast<int>(text.size()) > width ? width - 1 : static_cast<int>(shown.size());
  if (flags & ML_CURSOR) ds.mlFlags |= MLF_CURSOR;
  else ds.mlFlags &= static_cast<uint8_t>(~MLF_CURSOR);
  renderMessageLine(ed, false);
  // After the text, so quiet mode's "[BELL]" lands on the message it belongs to.
  if (ring) mlRing(ed, true);
  placeCursor(ed);
  ed.platform.flush();
  if (flags & ML_PAUSE) waitPause(ed);
  // ML_MACRO_ANYKEY waits only while a macro runs, ML_ANYKEY in every case.
  if ((flags & ML_ANYKEY) || ((flags & ML_MACRO_ANYKEY) && inMacro)) waitAnyKey(ed);
  return result;
}

int mlWrite(Editor& ed, unsigned flags, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int r = writeV(ed, flags, fmt, ap);
  va_end(ap);
  return r;
}

int ml_write(Editor& ed, unsigned flags, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int r = writeV(ed, flags, fmt, ap);
  va_end(ap);
  return r;
}

// An interrupted prompt is restored, an active one is left alone, and anything else is cleared.
// ML_FORCE_ERASE clears the text in all three cases.
void mlErase(Editor& ed, unsigned flags) {
  DisplayState& ds = ed.display;
  if ((flags & ML_NOTMACRO) && ed.exec.macroRunning > 0) return;
  ds.bellShown = false;
  if ((ds.mlFlags & MLF_INTERRUPTED) && !(flags & ML_FORCE_ERASE)) {
    ds.message = ds.savedPrompt;
    ds.mlColumn = ds.savedColumn;
    ds.messageHoldsText = !ds.message.empty();
    // The prompt takes its cursor back with it.
    ds.mlFlags = static_cast<uint8_t>((ds.mlFlags & ~MLF_INTERRUPTED) | MLF_PROMPT | MLF_CURSOR);
  } else if (!(ds.mlFlags & MLF_PROMPT) || (flags & ML_FORCE_ERASE)) {
    ds.message.clear();
    ds.messageHoldsText = false;
    ds.mlColumn = 0;
    ds.mlFlags &= static_cast<uint8_t>(~(MLF_CURSOR | MLF_INTERRUPTED));
  }
  renderMessageLine(ed, false);
  placeCursor(ed);
}

void mlShowPrompt(Editor& ed, std::string_view text, int col) {
  DisplayState& ds = ed.display;
  int width = frameWidth(ed);
  // A prompt keeps its start when it is too long, unlike a message, which keeps its end.
  ds.message = std::string(text.substr(0, static_cast<size_t>(width)));
  ds.bellShown = false;
  ds.mlColumn = std::min(col, width - 1);
  ds.messageHoldsText = true;
  ds.mlFlags = static_cast<uint8_t>((ds.mlFlags & ~MLF_INTERRUPTED) | MLF_PROMPT | MLF_CURSOR);
  renderMessageLine(ed, false);
  placeCursor(ed);
}

// Dropping MLF_INTERRUPTED as well makes sure a later mlErase does not bring back the prompt that
// has ended.
void mlEndPrompt(Editor& ed) {
  DisplayState& ds = ed.display;
  ds.mlFlags &= static_cast<uint8_t>(~(MLF_PROMPT | MLF_INTERRUPTED | MLF_CURSOR));
  placeCursor(ed);
}

}  // namespace jo
