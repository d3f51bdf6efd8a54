// insert-macro: a macro's definition written back into a buffer, as the
// lines that would define it again.
#include "core/argument_source.hh"
#include "core/command_table.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "display/message_line.hh"
#include "input/prompt.hh"
#include "macro/macro_exec.hh"
#include "text/line_edit.hh"

namespace jo {

// Rebuilds a macro's source from its stored lines and inserts it at the start of the current line.
// A macro whose body is not loaded yet is read from its file first, and built-in commands are
// refused. The buffer is checked for editing before the cursor moves.
int cmd::insertMacro(Editor& ed, int, int) {
  std::string name;
  int r = fetchArgument(ed, "Enter macro name ", MLI_COMMAND, name, 128);
  if (r <= 0) return r;
  int id = ed.commands.find(name);
  if (id < 0) return jo::mlWrite(ed, ML_ERROR, "%s not defined", name.c_str());
  CommandEntry& e = *ed.commands.byId(id);
  if (!e.isMacro()) return jo::mlWrite(ed, ML_ERROR, "%s is a command", name.c_str());
  if ((!e.body || (e.body->flags & MACRO_NOT_LOADED)) && loadMacroFile(ed, e) <= 0) return 0;
  if (!e.body) return jo::mlWrite(ed, ML_ERROR, "%s not defined", name.c_str());
  if (mustBeEditable(ed) <= 0) return 0;
  std::string text = "define-macro " + name + "\n";
  // The body is a circular list whose head node holds no macro text, so the walk starts at next
  // and stops at the head; an empty macro adds no lines.
  for (Line* lp = e.body->next; lp != e.body; lp = lp->next) text += std::string(lp->text(), lp->length) + "\n";
  text += "!emacro\n";
  Window& w = *ed.curWindow();
  w.dotOffset = 0;
  bool failed = false;
  insertText(ed, text, 0, InsUndo::Inserted, &failed);
  return failed ? 0 : 1;
}

}  // namespace jo
