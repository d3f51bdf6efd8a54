// change-font: on a terminal there is no video mode to set; the answers are
// taken and the screen size read again.
#include <string>

#include "core/argument_source.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "display/display_state.hh"
#include "input/key_reader.hh"

namespace jo::cmd {

int changeFont(Editor& ed, int, int) {
  std::string mode, special;
  if (fetchArgument(ed, "Res mode", 0, mode, 128) < 0) return 0;
  if (fetchArgument(ed, "Res special", 0, special, 128) < 0) return 0;
  ed.display.garbage = true;
  queue_key(ed, key::kRedraw);
  return 1;
}

}  // namespace jo::cmd
