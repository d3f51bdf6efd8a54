// Macro bodies until the interpreter exists.
#include "macro/macro_exec.hh"

#include "core/command_table.hh"
#include "core/editor.hh"
#include "display/message_line.hh"

namespace jo {

int runMacroBody(Editor& ed, CommandEntry& macro, int, int) {
  return mlWrite(ed, ML_ERROR, "[%s: not available yet]", macro.name.c_str());
}

int loadMacroFile(Editor&, CommandEntry&) { return 0; }

const std::string* commandVariable(Editor&, int, std::string_view) { return nullptr; }

long parseMacroInt(std::string_view text) {
  size_t i = 0;
  bool neg = false;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) neg = text[i++] == '-';
  int base = 10;
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  } else if (i < text.size() && text[i] == '0') {
    base = 8;
  }
  long v = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99;
    if (d >= base) break;
    v = v * base + d;
  }
  return neg ? -v : v;
}

}  // namespace jo
