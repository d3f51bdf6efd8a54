// The newest kill on the terminal's clipboard, so that text killed or copied
// here can be pasted in another program, also over ssh.
#include "input/system_clipboard.hh"

#include "core/editor.hh"
#include "core/message_writer.hh"
#include "input/input_state.hh"
#include "platform/platform.hh"
#include "text/text_state.hh"

namespace jo {

bool clipboardOn(Editor& ed) {
  int v = ed.input.termClipboard;
  if (v >= 0) return v != 0;
  Platform& p = ed.platform;
  if (p.getEnv("TMUX") || p.getEnv("SSH_TTY") || p.getEnv("SSH_CONNECTION")) return true;
  return p.clipboardSupport() == 1;
}

void sendKillToClipboard(Editor& ed) {
  TextState& ts = ed.text;
  InputState& in = ed.input;
  if (ts.killChanges == in.killsSent) return;
  in.killsSent = ts.killChanges;
  if (ts.killRing.empty() || !clipboardOn(ed)) return;
  const KillEntry& entry = ts.killRing.front();
  // Too long for terminals: sent in part it would paste what was not copied.
  // (As UTF-8 the text only grows, so a kill of a whole big file is not
  // even put together.)
  if (entry.size() <= kClipboardMax) {
    std::string all;
    for (const std::string& b : entry.blocks) all += b;
    bool utf8 = ed.curBuffer() && ed.curBuffer()->encoding == TextEncoding::Utf8;
    if (ed.platform.setClipboard(all, utf8)) return;
  }
  mlWrite(ed, 0, "[Too long for the terminal's clipboard]");
}

int setTermClipboard(Editor& ed, int value) {
  ed.input.termClipboard = value == 0 || value == 1 ? value : -1;
  // What was killed while it was off stays off the clipboard.
  ed.input.killsSent = ed.text.killChanges;
  return 1;
}

}  // namespace jo
