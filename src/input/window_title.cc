// The window title follows the current buffer; the terminal layer saves the
// title it found and puts it back on every way out.
#include "input/window_title.hh"

#include "core/editor.hh"
#include "core/options.hh"
#include "input/input_state.hh"
#include "platform/platform.hh"

namespace jo {

std::string windowTitle(Editor& ed) {
  std::string t;
  if (Buffer* bp = ed.curBuffer()) {
    t = bp->name;
    if (bp->hasMode(Mode::Edit) && !bp->isInternal()) t += " [changed]";
    t += " - ";
  }
  t += kReducedBuild ? "ku" : "jo";
  return t;
}

void syncWindowTitle(Editor& ed) {
  InputState& in = ed.input;
  if (!in.termTitle) {
    if (in.titleSet.empty()) return;
    in.titleSet.clear();
    ed.platform.setTitle(std::nullopt, true);
    return;
  }
  std::string t = windowTitle(ed);
  if (t == in.titleSet) return;
  in.titleSet = std::move(t);
  // File names are UTF-8 in a UTF-8 locale; a byte that is no UTF-8 is sent
  // as the screen draws it.
  ed.platform.setTitle(in.titleSet, true);
}

}  // namespace jo
