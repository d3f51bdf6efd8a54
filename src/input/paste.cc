// Bracketed paste into the buffer.
#include "input/paste.hh"

#include "core/editor.hh"
#include "text/line_edit.hh"

namespace jo {

int insertPaste(Editor& ed, std::string_view text) {
  if (!ed.curWindow() || text.empty()) return 1;
  if (mustBeEditable(ed) <= 0) return 0;
  // A group of its own: one undo takes back the whole paste and nothing else.
  ++ed.exec.commandCount;
  bool failed = false;
  insertText(ed, text, 0, InsUndo::Inserted, &failed);
  ++ed.exec.commandCount;
  return failed ? 0 : 1;
}

}  // namespace jo
