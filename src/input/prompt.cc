// Message-line prompts.
#include "input/prompt.hh"

#include "core/editor.hh"
#include "core/loop.hh"
#include "display/message_line.hh"
#include "display/screen_update.hh"
#include "input/key_reader.hh"

namespace jo {

int ml_input(Editor& ed, std::string_view prompt, unsigned, std::string& answer, int maxLen) {
  std::string text;
  for (;;) {
    mlWriteText(ed, 0, std::string(prompt) + ": " + text);
    updateScreen(ed, true);
    KeyCode k = get_key(ed);
    if (k == ed.prefixes.abort) {
      mlErase(ed, 0);
      return abortCommand(ed, 1, 1);
    }
    if (k == key::kReturn || k.v == 0x0d) break;
    if (k == key::kBackspace || k.v == 0x08 || k.v == 0x7f) {
      if (!text.empty()) text.pop_back();
    } else if (k.isPlainChar() && k.v >= 0x20 && static_cast<int>(text.size()) < maxLen - 1) {
      text += static_cast<char>(k.v);
    }
  }
  mlErase(ed, 0);
  answer = text;
  return text.empty() ? 0 : 1;
}

int ml_yes_no(Editor& ed, std::string_view prompt) {
  for (;;) {
    mlWriteText(ed, 0, std::string(prompt) + " (?/y/n) ? ");
    updateScreen(ed, true);
    KeyCode k = get_key(ed);
    if (k == ed.prefixes.abort) {
      mlErase(ed, 0);
      return abortCommand(ed, 1, 1);
    }
    if (k.v == 'y' || k.v == 'Y') return mlErase(ed, 0), 1;
    if (k.v == 'n' || k.v == 'N') return mlErase(ed, 0), 0;
    if (k.v == '?') {
      mlWriteText(ed, 0, "(Y)es, (N)o, (C-g)Abort ? ");
      updateScreen(ed, true);
      ungetKey(ed, get_key(ed));
    }
  }
}

}  // namespace jo
