// Expanding a mode-line format for one window.
#include "display/mode_line.hh"

#include <ctime>

#include "core/editor.hh"
#include "core/utf8_chars.hh"
#include "display/display_state.hh"
#include "display/window_chars.hh"

namespace jo {
namespace {

// Expands the % codes of a mode-line format into text of exactly the window's width, and works out
// which update flags such a format depends on. Both scans read a % and its next character as one
// pair, so they must agree on what counts as a code. The expansion collects the text before and
// after the file name separately and fits the name in between at the end.
std::string twoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

uint32_t modeLineMaskOf(const std::string& format) {
  uint32_t mask = UPD_RESIZE | UPD_MODE;
  // Skipping the character after each % keeps "%%l" from being taken for %l, and stopping one
  // short leaves out a % at the very end.
  for (size_t i = 0; i + 1 < format.size(); ++i) {
    if (format[i] != '%') continue;
    char c = format[++i];
    if (c == 'l') mask |= UPD_MOVE;
    if (c == 'c') mask |= UPD_MOVE | UPD_COLUMN;
  }
  return mask;
}

std::string formatModeLine(Editor& ed, const Window& wp) {
  const DisplayState& ds = ed.display;
  const Buffer& bp = *wp.buffer;
  // A buffer's own format wins over the global one.
  const std::string& format = bp.hasModeLineFormat ? bp.modeLineFormat : ds.modeLine;
  const int width = wp.width;
  const char fill = ds.windowChars[&wp == ed.curWindow() ? wchars::kModeFill : wchars::kModeFillOther];
  const char other = ds.windowChars[wchars::kModeFillOther];
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // The file name takes what room the rest of the line leaves it, so it is
  // expanded last and cut from its start.
  std::string before, after;
  bool fileSeen = false;
  const bool showFile = bp.hasFile() && !bp.isInternal();
  for (size_t i = 0; i < format.size(); ++i) {
    std::string& out = fileSeen ? after : before;
    // The file name is not counted here. One item may still overshoot the width, which the final
    // resize cuts.
    if (static_cast<int>(before.size() + after.size()) >= width) break;
    char c = format[i];
    if (c != '%' || i + 1 >= format.size()) {
      // The other windows' fill character in a format becomes this window's own fill, so the
      // current window's line looks different throughout.
      out += c == other ? fill : c;
      continue;
    }
    c = format[++i];
    switch (c) {
      case 'b': out += bp.name; break;
      case 'c':
        out += std::to_string(charCountBefore(bp, wp.dotLine, wp.dotOffset));
        break;
      case 'D': out += std::to_string(tm.tm_mday); break;
      case 'e':
        for (int m = 0; m < kModeCount; ++m)
          if (bp.modes.has(static_cast<Mode>(m)) && ds.showModes[m]) out += kModes[m].letter;
        break;
      case 'f':
        // The first %f only marks the split; a later one writes the name in full.
        if (showFile && !fileSeen)
          fileSeen = true;
        else if (showFile)
          out += bp.fileName;
        break;
      case 'h': out += twoDigits(tm.tm_hour); break;
      case 'k':
        if (ed.exec.kbdMacro == KbdMacroState::Recording) out += "REC";
        break;
      // Line numbers are counted from 0 inside and from 1 on screen.
      case 'l': out += std::to_string(wp.dotLineNo + 1); break;
      case 'm': out += twoDigits(tm.tm_min); break;
      case 'M': out += std::to_string(tm.tm_mon + 1); break;
      case 'n': out += std::to_string(bp.lineCount + 1); break;
      case 'r': out += fill; break;
      case 's':
        if (ds.scrollBar & 0x80) out += ds.windowChars[wchars::kScrollBarMark];
        break;
      case 'u':
        // The Edit mark takes precedence when a buffer has both modes.
        out += bp.hasMode(Mode::Edit)   ? ds.windowChars[wchars::kChanged]
               : bp.hasMode(Mode::View) ? ds.windowChars[wchars::kViewMode]
                                        : fill;
        break;
      case 'y': out += std::to_string(tm.tm_year + 1900); break;
      case 'Y': out += twoDigits(tm.tm_year % 100); break;
      default: out += c; break;
    }
  }
  std::string out = before;
  if (fileSeen) {
    // With width 20, 6 characters before and 4 after, 10 are left: a 15-character name becomes the
    // truncation mark and its last 9. With no room left the name is dropped entirely.
    const int room = width - static_cast<int>(before.size() + after.size());
    const std::string& name = bp.fileName;
    if (static_cast<int>(name.size()) <= room) {
      out += name;
    } else if (room > 0) {
      out += ds.windowChars[wchars::kTruncatedLeft];
      out += name.substr(name.size() - (room - 1));
    }
    out += after;
  }
  if (static_cast<int>(out.size()) > width) out.resize(width);
  // The resize above guarantees that this count is not negative.
  out.append(width - out.size(), fill);
  return out;
}

}  // namespace jo
