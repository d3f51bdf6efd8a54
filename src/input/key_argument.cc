// Reading a key argument.
#include "input/key_argument.hh"

#include <string>

#include "core/argument_source.hh"
#include "core/editor.hh"
#include "display/message_line.hh"
#include "display/screen_update.hh"
#include "input/key_names.hh"
#include "input/key_reader.hh"
#include "macro/macro_state.hh"
#include "macro/tokenizer.hh"

namespace jo {

KeyCode read_key_argument(Editor& ed, std::string_view prompt, unsigned flags) {
  bool single = flags & KEYARG_SINGLE;
  int running = ed.exec.macroRunning;
  if (running > 0) {
    // "@mn" on the macro line asks for the key itself; "@mna" stays for the
    // next reader.
    MacroState& ms = ed.macro;
    bool typed = false;
    if (ms.argFromLine) {
      size_t before = ms.pos;
      std::string tok = nextToken(ms.line, ms.pos);
      typed = tok == "@mn" || tok == "@mna";
      if (tok != "@mn") ms.pos = before;
    }
    if (!typed) {
      // The macro line supplies a key string (evaluated by the argument reader).
      std::string text;
      if (fetchArgument(ed, prompt, 0, text, 1024) <= 0) return KeyCode(0);
      return parse_key_string(ed.prefixes, text, single);
    }
    ed.exec.macroRunning = 0;
  }
  mlWriteText(ed, 0, prompt);
  updateScreen(ed, true);
  KeyCode k = read_command_key(ed, false, 0, RCK_QUIET | (single ? RCK_NO_PREFIX : 0));
  ed.exec.macroRunning = running;
  return k;
}

}  // namespace jo
