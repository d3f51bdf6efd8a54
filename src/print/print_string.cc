// Expanding device strings and header or footer text.
#include "print/print_string.hh"

#include <cstdio>

#include "core/buffer.hh"
#include "print/print_job_state.hh"

namespace jo {
namespace {

// Expands device strings and header or footer text, appending to out without clearing it.
// expandPrintString walks the text once and resolves control characters, escapes and "%" codes,
// and filterCopy replaces single bytes through the job's filter table. Page number, time and names
// come from the PrintJob, so the result depends on its state at the moment of the call.
constexpr char kEscape = 0x1C;

void twoDigits(int v, std::string& out) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v);
  out += buf;
}

// The name "%f" stands for: the file, unless the buffer is one of the
// editor's own or has none.
const std::string& fileNameOf(const Buffer& bp) {
  if (bp.name.starts_with('*') || bp.fileName.empty()) return bp.name;
  return bp.fileName;
}

}  // namespace

int filterCopy(const PrintJob& job, std::string_view chars, std::string& out) {
  for (unsigned char c : chars) {
    if (const PrintString& r = job.s.filter[c])
      out += *r;
    else
      out += static_cast<char>(c);
  }
  // The count is that of the source bytes, not of the output: a '<' replaced by "&lt;" adds four
  // bytes but still counts as 1.
  return static_cast<int>(chars.size());
}

void expandPrintString(const PrintJob& job, const PrintString& text, PrintStringMode mode, std::string& out) {
  if (!text) return;
  const std::string& t = *text;
  const bool textMode = mode == PrintStringMode::Text;
  const std::tm& tm = job.time;
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (c == '\n') {
      if (textMode)
        expandPrintString(job, job.s.eol, PrintStringMode::Device, out);
      else
        out += c;
    } else if (c == '\r') {
      // Text mode drops carriage returns because the line ending comes from the driver's eol
      // string.
      if (!textMode) out += c;
    } else if (c == '\t') {
      out += ' ';
    } else if (c == kEscape) {
      // An escape or a '%' at the very end has nothing to act on and is dropped.
      if (++i >= t.size()) return;
      // The byte after an escape is taken literally, except that 0x01 stands for a NUL byte.
      out += t[i] == 0x01 ? '\0' : t[i];
    } else if (c != '%') {
      out += c;
    } else {
      if (++i >= t.size()) return;
      switch (t[i]) {
        case 'D':
          twoDigits(tm.tm_mday, out);
          break;
        case 'M':
          // tm_mon counts from 0, so January needs the 1 added.
          twoDigits(tm.tm_mon + 1, out);
          break;
        case 'Y':
          // tm_year counts from 1900: 2025 is stored as 125 and gives "25".
          twoDigits(tm.tm_year % 100, out);
          break;
        case 'y':
          out += std::to_string(tm.tm_year + 1900);
          break;
        case 'h':
          twoDigits(tm.tm_hour, out);
          break;
        case 'm':
          twoDigits(tm.tm_min, out);
          break;
        case 's':
          twoDigits(tm.tm_sec, out);
          break;
        case 'n':
          out += std::to_string(job.page);
          break;
        // Names go through the filter, so that a name cannot smuggle
        // markup into the page.
        case 'b':
          filterCopy(job, job.bp.name, out);
          break;
        case 'f':
          filterCopy(job, fileNameOf(job.bp), out);
          break;
        case 'c':
          if (++i >= t.size()) return;
          // After "%c" the escape pair for NUL is two bytes long, so both must be consumed; an
          // escape followed by anything else is itself the character.
          if (t[i] == kEscape && i + 1 < t.size() && t[i + 1] == 0x01) {
            out += '\0';
            ++i;
          } else {
            out += t[i];
          }
          break;
        default:
          // An unknown code gives its own letter, which also makes "%%" a single '%'.
          out += t[i];
          break;
      }
    }
  }
}

}  // namespace jo
