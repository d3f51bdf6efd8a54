// Reading a key argument.
#include "input/key_argument.hh"

#include <string>

#include "core/argument_source.hh"
#include "core/editor.hh"
#include "display/message_line.hh"
#include "display/screen_update.hh"
#include "input/key_names.hh"
#include "input/key_reader.hh"

namespace jo {

KeyCode read_key_argument(Editor& ed, std::string_view prompt, unsigned flags) {
  bool single = flags & KEYARG_SINGLE;
  int running = ed.exec.macroRunning;
  if (running > 0) {
    bool typed = macroLineAsksForKey(ed);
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
