// The about command: the version and the state of the editor and the current buffer.
#include <string>

#include "app/startup.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "core/version.hh"
#include "display/windows.hh"
#include "input/list_buffer.hh"
#include "platform/platform.hh"
#include "text/buffer_list.hh"
#include "text/line_edit.hh"

namespace jo {
namespace {

// Collects the version, counts and mode lists in one string and shows it as the *about* buffer.
// The command walks the current buffer once for its character counts, then lets addModeBlock and
// counted append their formatted parts. The counting has to come before setListText, since *about*
// may itself be the current buffer and is about to get new text.
void addModeBlock(std::string& out, const char* heading, const ModeSet& modes, bool on) {
  std::string line = heading;
  for (int i = 0; i < kModeCount; ++i) {
    if (modes.has(static_cast<Mode>(i)) != on) continue;
    std::string word = " " + std::string(kModes[i].name);
    // A word that would take the line past 78 columns goes to a new one. The 13 spaces match the
    // width of "  Modes off :", so the names stay lined up.
    if (line.size() + word.size() > 78) {
      out += line + "\n";
      line = std::string(13, ' ');
    }
    line += word;
  }
  out += line + "\n\n";
}

std::string counted(const char* label, long total, long current) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "  %s: Total %6ld, Current %6ld\n", label, total, current);
  return buf;
}

}  // namespace

std::string versionLine(Editor& ed) {
  return std::string(kProductName) + " " + std::string(kVersion) + " - Date " + std::string(kDateCentury) +
         std::string(kDate) + " - " + ed.platform.platformName();
}

namespace cmd {

int about(Editor& ed, int, int) {
  Buffer* cur = ed.curBuffer();
  Window* cw = ed.curWindow();
  Buffer* bp = findBuffer(ed, "*about*", BFND_CREATE);
  if (!bp) return 0;
  int buffers = 0;
  for (Buffer* bp = ed.buffers; bp; bp = bp->next) ++buffers;
  long lines = cur->lineCount, chars = 0, curChars = 0;
  long curLine = cw->dotLineNo + 1;
  long lineNo = 0;
  for (Line* lp = cur->firstLine(); lp != cur->head; lp = lp->next, ++lineNo) {
    // Each line counts one extra for its line break. With lines "abc" and "de" and the dot at
    // offset 1 of the second, curChars is 4 + 1 = 5 and the total is 7.
    if (lp == cw->dotLine) curChars = chars + cw->dotOffset;
    chars += lp->length + 1;
  }
  // The loop stops before head, so a dot there is never met; all the characters lie before it.
  if (cw->dotLine == cur->head) curChars = chars;
  std::string text = versionLine(ed) + "\n\nGlobal Status:\n";
  text += "  # buffers : " + std::to_string(buffers) + "\n";
  addModeBlock(text, "  Modes on  :", ed.globalModes, true);
  addModeBlock(text, "  Modes off :", ed.globalModes, false);
  text += "Current Buffer Status:\n";
  text += "  Buffer    : " + cur->name + "\n";
  text += "  File name : " + cur->fileName + "\n";
  text += counted("Lines     ", lines, curLine);
  text += counted("Characters", chars, curChars);
  addModeBlock(text, "  Modes on  :", cur->modes, true);
  addModeBlock(text, "  Modes off :", cur->modes, false);
  text.pop_back();  // the last block's empty line ends the text

  setListText(ed, *bp, text);
  return popup_buffer(ed, *bp, 0x100);
}

}  // namespace cmd
}  // namespace jo
