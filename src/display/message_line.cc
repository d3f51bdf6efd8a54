// The message writer.
#include "display/message_line.hh"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "core/editor.hh"
#include "platform/platform.hh"

namespace jo {
namespace {

std::string formatMessage(const char* fmt, va_list ap, int width) {
  std::string out;
  char num[32];
  for (const char* p = fmt; *p; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    char c = *++p;
    if (!c) break;
    switch (c) {
      case 'd': std::snprintf(num, sizeof num, "%d", va_arg(ap, int)); out += num; break;
      case 'D': std::snprintf(num, sizeof num, "%lld", static_cast<long long>(va_arg(ap, long))); out += num; break;
      case 'o': std::snprintf(num, sizeof num, "%o", va_arg(ap, unsigned)); out += num; break;
      case 'x': std::snprintf(num, sizeof num, "%X", va_arg(ap, unsigned)); out += num; break;
      case 'c': out += static_cast<char>(va_arg(ap, int)); break;
      case 's': {
        const char* s = va_arg(ap, const char*);
        std::string_view sv = s ? s : "";
        // A string wider than the frame keeps only its own tail.
        if (width > 0 && static_cast<int>(sv.size()) > width) out = sv.substr(sv.size() - width);
        else out += sv;
        break;
      }
      default: out += c; break;
    }
  }
  return out;
}

int frameWidth(const Editor& ed) { return ed.curFrame ? ed.curFrame->width : 80; }

}  // namespace

std::string mlFormat(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string s = formatMessage(fmt, ap, 0);
  va_end(ap);
  return s;
}

int mlWriteText(Editor& ed, unsigned flags, std::string_view text) {
  int result = (flags & ML_ABORT) == ML_ABORT ? -1 : (flags & ML_ERROR) ? 0 : 1;
  if ((flags & ML_NOTMACRO) && ed.exec.macroRunning > 0 && !(flags & ML_ERROR)) return 1;
  if (flags & ML_ERROR) {
    if (ed.globalModes.has(Mode::Quiet)) {
    } else if (!ed.start.piped) {
      ed.platform.bell();
    }
  }
  if (flags & (ML_STDOUT | ML_STDERR)) {
    std::FILE* fp = (flags & ML_STDOUT) ? stdout : stderr;
    std::fwrite(text.data(), 1, text.size(), fp);
    std::fputc('\n', fp);
    std::fflush(fp);
    return result;
  }
  if ((flags & ML_NOTMACRO) && ed.exec.macroRunning > 0) return result;
  if (!ed.display.screenReady) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    std::exit(1);
  }
  ed.display.messageLog.emplace_back(text);
  if (ed.start.piped) {
    if (!ed.start.quietPiped) {
      std::fwrite(text.data(), 1, text.size(), stderr);
      std::fputc('\n', stderr);
    }
    return result;
  }
  int width = frameWidth(ed);
  std::string shown(text);
  if (static_cast<int>(shown.size()) > width) shown = shown.substr(shown.size() - width);
  ed.display.message = shown;
  ed.display.messageHoldsText = !shown.empty();
  if (!(flags & ML_KEEP_COLUMN))
    ed.display.mlColumn = static_cast<int>(shown.size()) >= width ? width - 1 : static_cast<int>(shown.size());
  return result;
}

int mlWrite(Editor& ed, unsigned flags, const char* fmt, ...) {
  if (flags & ML_LITERAL) return mlWriteText(ed, flags, fmt);
  va_list ap;
  va_start(ap, fmt);
  std::string s = formatMessage(fmt, ap, frameWidth(ed));
  va_end(ap);
  return mlWriteText(ed, flags, s);
}

void mlErase(Editor& ed, unsigned flags) {
  if ((flags & ML_NOTMACRO) && ed.exec.macroRunning > 0) return;
  ed.display.message.clear();
  ed.display.messageHoldsText = false;
  ed.display.mlColumn = 0;
}

}  // namespace jo
