// Opening and running dialogs: the loop that takes the keys, and executing items.
#include "osd/osd_run.hh"

#include "core/editor.hh"
#include "core/loop.hh"
#include "display/display_state.hh"
#include "display/message_line.hh"
#include "display/screen_update.hh"
#include "input/bindings.hh"
#include "input/input_state.hh"
#include "input/key_names.hh"
#include "input/key_reader.hh"
#include "macro/macro_exec.hh"
#include "macro/macro_state.hh"
#include "osd/osd_draw.hh"
#include "osd/osd_hooks.hh"
#include "osd/osd_loop.hh"
#include "osd/osd_messages.hh"
#include "osd/osd_popup.hh"
#include "osd/osd_state.hh"
#include "platform/platform.hh"

namespace jo {
namespace osdloop {

constexpr unsigned kPausing = ML_ERROR | ML_PAUSE;
// Sub-menus nest only as deep as a user could follow them.
constexpr int kMaxOpen = 16;

OsdPopup& top(Editor& ed) { return *ed.osd.open.back(); }

// The dialog an item leads to: a menu item that opens another dialog with
// osd; -1 when none (panes are embedded, not opened).
int childOf(Editor&, const OsdItem& it) {
  if (paneOf(it) >= 0) return -1;
  if ((it.flags & OSDI_MENU) && it.argGiven && it.commandId >= 0 && commandIdOf(it.commandId) == CommandId::osd)
    return it.argument & 0xffff;
  return -1;
}

bool executable(const OsdItem& it) { return it.commandId >= 0 || !it.command.empty() || (it.flags & OSDI_PAGE); }

int firstSelectable(Editor& ed, const OsdPopup& p, int from, int step) {
  int n = static_cast<int>(p.places.size());
  for (int k = 0, i = from; k < n; ++k, i += step) {
    i = (i % n + n) % n;
    const OsdItem* it = placeItem(ed, p, i);
    if (it && selectable(*it)) return i;
  }
  return -1;
}

// The place of item number of the popup's own dialog, else of a pane's.
int placeOfItem(Editor& ed, const OsdPopup& p, int number) {
  int inPane = -1;
  for (int i = 0; i < static_cast<int>(p.places.size()); ++i)
    if (const OsdItem* it = placeItem(ed, p, i); it && it->number == number && !p.places[i].pane) {
      if (p.places[i].dialog == p.identity) return i;
      if (inPane < 0 && selectable(*it)) inPane = i;
    }
  return inPane;
}

void closeTop(Editor& ed) {
  osdExpose(ed, top(ed));
  ed.osd.open.pop_back();
}

void closeAbove(Editor& ed, size_t keep) {
  while (ed.osd.open.size() > keep) closeTop(ed);
}

// Opens dialog identity over the others; 1, or 0 with the reason shown.
int openPopup(Editor& ed, int identity, int parent, int parentPlace, int startItem) {
  auto found = ed.osd.dialogs.find(identity);
  if (found == ed.osd.dialogs.end()) return mlWrite(ed, kPausing, osdmsg::kCannotFind, identity);
  for (const auto& p : ed.osd.open)
    if (p->identity == identity && !p->menuLine) return mlWrite(ed, ML_ERROR, osdmsg::kHoldsItself, identity);
  if (static_cast<int>(ed.osd.open.size()) >= kMaxOpen) return mlWrite(ed, ML_ERROR, osdmsg::kHoldsItself, identity);
  if (found->second.openCommand >= 0) {
    int r = executeCommand(ed, found->second.openCommand, 0, 1);
    if (r <= 0) return r;
    found = ed.osd.dialogs.find(identity);  // the open command may redefine it
    if (found == ed.osd.dialogs.end()) return mlWrite(ed, kPausing, osdmsg::kCannotFind, identity);
  }
  if (int r = runPaneOpenCommands(ed, identity); r <= 0) return r;
  found = ed.osd.dialogs.find(identity);
  if (found == ed.osd.dialogs.end()) return mlWrite(ed, kPausing, osdmsg::kCannotFind, identity);
  auto p = std::make_unique<OsdPopup>();
  p->identity = identity;
  p->parent = parent;
  p->parentPlace = parentPlace;
  p->menuLine = parent < 0 && identity == ed.osd.mainMenu && ed.osd.menuShown;
  if (!layoutPopup(ed, *p)) {
    if (p->cycle >= 0) return mlWrite(ed, ML_ERROR, osdmsg::kHoldsItself, p->cycle);
    if (p->missing >= 0) return mlWrite(ed, kPausing, osdmsg::kCannotFind, p->missing);
    return mlWrite(ed, kPausing, osdmsg::kNoActive, identity);
  }
  const OsdDialog& d = found->second;
  int start = startItem ? placeOfItem(ed, *p, startItem) : -1;
  if (start < 0 && (d.flags & OSD_INITIAL)) start = placeOfItem(ed, *p, d.initialItem);
  if (start < 0) start = firstSelectable(ed, *p, 0, 1);
  p->current = start;
  ed.osd.open.push_back(std::move(p));
  return 1;
}

bool keptOpen(Editor& ed, const OsdPopup& p, int place, const OsdItem& it) {
  if (it.flags & (OSDI_ENTRY | OSDI_SIGN)) return true;
  for (const auto& q : ed.osd.open) {
    const OsdItem* via = placeItem(ed, *q, q->current);
    if (q.get() != &p && via && (via->flags & OSDI_KEEP)) return true;
  }
  // Items in a pane are reached through its item (one with x keeps the
  // dialogs open), and on a notebook's page through the page's tab.
  for (int pp = p.places[place].parentPane; pp >= 0; pp = p.places[pp].parentPane) {
    const OsdDialog* d = placeDialog(ed, p, pp);
    const OsdItem* via = placeItem(ed, p, pp);
    if ((d && (d->flags & OSD_NOTEBOOK)) || (via && (via->flags & OSDI_KEEP))) return true;
  }
  return false;
}

// Which entry field the next prompt takes, put back on every way out.
struct EntryScope {
  Editor& ed;
  bool wanted;
  int dialog, item;
  explicit EntryScope(Editor& e)
      : ed(e), wanted(e.input.entry.wanted), dialog(e.osd.entryDialog), item(e.osd.entryItem) {}
  ~EntryScope() {
    ed.input.entry.wanted = wanted;
    ed.osd.entryDialog = dialog;
    ed.osd.entryItem = item;
  }
};

// Runs an item of dialog identity; its result.
int runItem(Run& run, const OsdItem& it, int identity) {
  Editor& ed = run.ed;
  if (!(it.flags & OSDI_ENTRY)) ed.macro.result = osdBareText(it);
  int f = run.callerF, n = run.callerN;
  if (!(it.flags & (OSDI_MENU | OSDI_SIGN | OSDI_CHECK | OSDI_ENTRY))) {
    f = it.argGiven ? 1 : 0;
    n = it.argGiven ? it.argument : 1;
  }
  // An entry field is edited where it is shown, by its command's prompt.
  EntryScope entry(ed);
  if (it.flags & OSDI_ENTRY) {
    ed.input.entry.wanted = true;
    ed.osd.entryDialog = identity;
    ed.osd.entryItem = it.number;
  }
  if (it.flags & OSDI_LINE) return runCommandLine(ed, it.command);
  return executeCommand(ed, it.commandId, f, n);
}

Step chooseItem(Run& run, int place, bool byKey) {
  Editor& ed = run.ed;
  OsdPopup& p = top(ed);
  const OsdItem* it = placeItem(ed, p, place);
  if (!it) return Step::Continue;
  int child = childOf(ed, *it);
  if (child >= 0) {
    p.current = place;
    int parent = static_cast<int>(ed.osd.open.size()) - 1;
    openPopup(ed, child, parent, place, 0);
    return Step::Continue;
  }
  if (!executable(*it) || !selectable(*it)) {
    const OsdDialog* d = popupDialog(ed, p);
    int def = d && (d->flags & OSD_DEFAULT) ? placeOfItem(ed, p, d->defaultItem) : -1;
    const OsdItem* di = def >= 0 ? placeItem(ed, p, def) : nullptr;
    if (!di || !executable(*di)) {
      if (byKey) mlWrite(ed, kPausing, osdmsg::kNothingToExecute);
      return Step::Continue;
    }
    place = def;
    it = di;
  }
  const int identity = p.places[place].dialog;
  if (it->flags & OSDI_PAGE) {
    // The notebook shows the page; the tab's own command, if any, follows.
    p.pages[identity] = it->number;
    p.current = place;
    layoutPopup(ed, p);
    if (it->commandId < 0 && it->command.empty()) return Step::Continue;
  }
  if ((it->flags & OSDI_PAGE) || keptOpen(ed, p, place, *it)) {
    // The command may redefine or delete the item, or its whole dialog.
    const OsdItem item = *it;
    int r = runItem(run, item, identity);
    if (r <= 0) {
      run.result = r;
      return Step::Fail;
    }
    if (item.flags & OSDI_REDRAW) ed.display.garbage = true;
    return Step::Continue;
  }
  run.chosen = *it;
  run.chosenDialog = identity;
  return Step::Execute;
}

Step leaveLevel(Run& run) {
  Editor& ed = run.ed;
  if (ed.osd.open.size() <= run.base + 1) return Step::Leave;
  closeTop(ed);
  return Step::Continue;
}

// Takes the keys until an item is chosen or the dialogs of this run are left.
Step drive(Run& run) {
  Editor& ed = run.ed;
  OsdState& os = ed.osd;
  for (;;) {
    if (os.open.size() <= run.base) return Step::Leave;
    refreshCheckItems(ed);
    update_screen(ed, true);
    // A dialog whose size changed runs its resize command, then is drawn again.
    if (runResizeCommands(ed, run.base)) {
      if (os.open.size() <= run.base) return Step::Leave;
      update_screen(ed, true);
    }
    if (!keyWaiting(ed) && ed.platform.inputExhausted()) return Step::Leave;
    KeyCode k = read_command_key(ed, false, 0, RCK_QUIET);
    if (ed.input.hangupSignal || ed.exitRequested) return Step::Leave;
    Step step = dispatch(run, k);
    if (step != Step::Continue) return step;
  }
}

// The result of a run that ended with step; the chosen item runs after the
// dialogs above base are closed unless keep.
int finish(Run& run, Step step, bool keep) {
  Editor& ed = run.ed;
  if (!keep) closeAbove(ed, run.base);
  ed.input.abortFlag = false;
  if (step == Step::Fail) return run.result;
  if (step != Step::Execute) return step == Step::Leave ? -1 : 0;
  update_screen(ed, false);
  return runItem(run, run.chosen, run.chosenDialog);
}

}  // namespace osdloop

using namespace osdloop;

int osdRun(Editor& ed, int identity, int startItem, int f, int n) {
  OsdState& os = ed.osd;
  // An entry field's command that opens a dialog first keeps the field for
  // its own prompt afterwards.
  EntryScope entry(ed);
  ed.input.entry.wanted = false;
  const size_t base = os.open.size();
  if (openPopup(ed, identity, -1, -1, startItem) <= 0) return 0;
  ++os.depth;
  Run run{ed, f, n, base, {}};
  int result = 0;
  const OsdDialog* d = popupDialog(ed, top(ed));
  if (d && (d->flags & OSD_CONTROL) && d->controlCommand >= 0) {
    // The control command drives the dialog; osd -4 hands it the keys.
    top(ed).controlled = true;
    update_screen(ed, true);
    result = executeCommand(ed, d->controlCommand, f, n);
    closeAbove(ed, base);
    ed.input.abortFlag = false;
  } else {
    // Opened from the menu line on an item: its menu drops down at once.
    if (top(ed).menuLine && startItem && top(ed).current >= 0) chooseItem(run, top(ed).current, false);
    result = finish(run, drive(run), false);
  }
  --os.depth;
  return result;
}

int osdRedrawOpen(Editor& ed, int f, int n) {
  OsdState& os = ed.osd;
  // The dialog marked (-2 the current one, -3 the one osd opened) is laid
  // out again, and so runs its open command first.
  if ((n == -2 || n == -3) && !os.open.empty() && !os.reopening) {
    const OsdDialog* d = popupDialog(ed, n == -2 ? *os.open.back() : *os.open.front());
    if (d && d->openCommand >= 0) {
      os.reopening = true;
      int r = executeCommand(ed, d->openCommand, 0, 1);
      os.reopening = false;
      if (r <= 0) return r;
    }
  }
  for (auto& p : os.open) layoutPopup(ed, *p);
  ed.display.garbage = true;
  if (n != -4) return 1;
  // Resumed by its control command: the keys drive the dialog until an
  // item is chosen (it runs with the dialog still open) or it is left.
  size_t at = ed.osd.open.size();
  while (at > 0 && !ed.osd.open[at - 1]->controlled) --at;
  if (at == 0) return 1;
  Run run{ed, f, n, at - 1, {}};
  run.callerF = 0, run.callerN = 1;
  Step step = drive(run);
  closeAbove(ed, at);
  return finish(run, step, true);
}

}  // namespace jo
