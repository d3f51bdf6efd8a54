// The osd, osd-bind-key and osd-unbind-key commands.
#include <string>

#include "core/argument_source.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "display/message_line.hh"
#include "input/bindings.hh"
#include "macro/variables.hh"
#include "osd/osd_define.hh"
#include "osd/osd_messages.hh"
#include "osd/osd_run.hh"
#include "osd/osd_state.hh"

namespace jo {
namespace {

// Turns the commands' numeric argument into define, run or redraw calls, and edits a dialog's own
// key table. Both key commands start with fetchDialog, which prompts for the identity and gives
// null, after a message if that dialog is undefined, so they return 0.
OsdDialog* fetchDialog(Editor& ed) {
  std::string s;
  if (fetchArgument(ed, "Identity", 0, s, 32) <= 0) return nullptr;
  auto it = ed.osd.dialogs.find(macroInt(s));
  if (it == ed.osd.dialogs.end()) {
    mlWrite(ed, ML_ERROR | ML_PAUSE, osdmsg::kUndefinedText, s.c_str());
    return nullptr;
  }
  return &it->second;
}

}  // namespace

namespace cmd {

int osd(Editor& ed, int f, int n) {
  if (!f || n == -1) return osdDefine(ed, f ? n : 0);
  // The low 16 bits and the 15 bits above them travel as separate numbers: 196613 (3 * 65536 + 5)
  // passes 5 and 3.
  if (n >= 0) return osdRun(ed, n & 0xffff, (n >> 16) & 0x7fff, f, n);
  if (n >= -4) return osdRedrawOpen(ed, f, n);
  return 1;
}

int osdBindKey(Editor& ed, int f, int n) {
  OsdDialog* d = fetchDialog(ed);
  return d ? bindKeyInTable(ed, "Osd bind", f, n, d->bindings) : 0;
}

int osdUnbindKey(Editor& ed, int, int n) {
  OsdDialog* d = fetchDialog(ed);
  return d ? unbindKeyInTable(ed, "Osd", n, d->bindings) : 0;
}

}  // namespace cmd
}  // namespace jo
