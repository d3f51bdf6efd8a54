// Opening and running dialogs: the key loop, mouse driving and executing items.
#include "osd/osd_run.hh"

#include <cctype>

#include "core/commands.hh"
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
#include "osd/osd_messages.hh"
#include "osd/osd_popup.hh"
#include "osd/osd_state.hh"
#include "platform/platform.hh"

namespace jo {
namespace {

constexpr unsigned kPausing = ML_ERROR | ML_PAUSE;
// Sub-menus nest only as deep as a user could follow them.
constexpr int kMaxOpen = 16;

enum class Step { Continue, Leave, Execute, Fail };

struct Run {
  Editor& ed;
  int callerF, callerN;
  int chosen = -1, chosenPlace = -1;  // popup and place of the item to run
  int result = 1;
};

OsdPopup& top(Editor& ed) { return *ed.osd.open.back(); }

// The dialog an item leads to: a child item's, or a menu item that opens
// another dialog with osd; -1 when none.
int childOf(Editor& ed, const OsdItem& it) {
  if (it.flags & OSDI_CHILD) return it.argument;
  if ((it.flags & OSDI_MENU) && it.argGiven && it.commandId >= 0 && it.commandId == ed.commands.find("osd"))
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

int placeOfItem(Editor& ed, const OsdPopup& p, int number) {
  for (int i = 0; i < static_cast<int>(p.places.size()); ++i)
    if (const OsdItem* it = placeItem(ed, p, i); it && it->number == number) return i;
  return -1;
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
  auto p = std::make_unique<OsdPopup>();
  p->identity = identity;
  p->parent = parent;
  p->parentPlace = parentPlace;
  p->menuLine = parent < 0 && identity == ed.osd.mainMenu && ed.osd.menuShown;
  if (!layoutPopup(ed, *p)) return mlWrite(ed, kPausing, osdmsg::kNoActive, identity);
  const OsdDialog& d = found->second;
  int start = startItem ? placeOfItem(ed, *p, startItem) : -1;
  if (start < 0 && (d.flags & OSD_INITIAL)) start = placeOfItem(ed, *p, d.initialItem);
  if (start < 0) start = firstSelectable(ed, *p, 0, 1);
  p->current = start;
  ed.osd.open.push_back(std::move(p));
  return 1;
}

bool keptOpen(Editor& ed, const OsdItem& it) {
  if (it.flags & (OSDI_ENTRY | OSDI_SIGN)) return true;
  for (const auto& p : ed.osd.open) {
    const OsdItem* via = placeItem(ed, *p, p->current);
    if (p.get() != &top(ed) && via && (via->flags & OSDI_KEEP)) return true;
  }
  return false;
}

// Runs an item's command; its result.
int runItem(Run& run, const OsdItem& it) {
  Editor& ed = run.ed;
  if (!(it.flags & OSDI_ENTRY)) ed.macro.result = osdBareText(it);
  int f = run.callerF, n = run.callerN;
  if (!(it.flags & (OSDI_MENU | OSDI_SIGN | OSDI_CHECK | OSDI_ENTRY))) {
    f = it.argGiven ? 1 : 0;
    n = it.argGiven ? it.argument : 1;
  }
  if (it.flags & OSDI_LINE) return runCommandLine(ed, it.command);
  return executeCommand(ed, it.commandId, f, n);
}

// The item at place i of the top dialog was asked for (newline, space, a click).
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
  if (it->flags & OSDI_PAGE) return Step::Continue;
  if (keptOpen(ed, *it)) {
    // The command may redefine or delete the item, or its whole dialog.
    const OsdItem item = *it;
    int r = runItem(run, item);
    if (r <= 0) {
      run.result = r;
      return Step::Fail;
    }
    if (item.flags & OSDI_REDRAW) ed.display.garbage = true;
    return Step::Continue;
  }
  run.chosen = static_cast<int>(ed.osd.open.size()) - 1;
  run.chosenPlace = place;
  return Step::Execute;
}

// Left and right in a menu that hangs from the menu line move along the line.
bool alongMenuLine(Run& run, int step) {
  Editor& ed = run.ed;
  OsdPopup& p = top(ed);
  if (p.parent < 0 || !ed.osd.open[p.parent]->menuLine || ed.osd.open.size() != 2) return false;
  closeTop(ed);
  OsdPopup& line = top(ed);
  int next = firstSelectable(ed, line, line.current + step, step);
  if (next < 0) return true;
  line.current = next;
  chooseItem(run, next, false);
  return true;
}

Step leaveLevel(Editor& ed) {
  if (ed.osd.open.size() <= 1) return Step::Leave;
  closeTop(ed);
  return Step::Continue;
}

Step move(Run& run, int step) {
  Editor& ed = run.ed;
  OsdPopup& p = top(ed);
  int next = firstSelectable(ed, p, p.current + step, step);
  if (next >= 0) p.current = next;
  return Step::Continue;
}

// Up and down in a grid of rows: the nearest item in the next row that has one.
Step moveRow(Run& run, int dir) {
  Editor& ed = run.ed;
  OsdPopup& p = top(ed);
  if (p.menuLine) {
    if (dir > 0) return chooseItem(run, p.current, false);
    return Step::Continue;
  }
  if (p.current < 0) return move(run, dir);
  const OsdPlace& cur = p.places[p.current];
  int best = -1, bestRow = 0, bestDist = 0;
  for (int i = 0; i < static_cast<int>(p.places.size()); ++i) {
    const OsdPlace& pl = p.places[i];
    const OsdItem* it = placeItem(ed, p, i);
    if (!it || !selectable(*it) || (dir > 0 ? pl.row <= cur.row : pl.row >= cur.row)) continue;
    int dist = std::abs(pl.col - cur.col);
    bool closer = best < 0 || (dir > 0 ? pl.row < bestRow : pl.row > bestRow) || (pl.row == bestRow && dist < bestDist);
    if (closer) best = i, bestRow = pl.row, bestDist = dist;
  }
  if (best < 0) {
    // Past the edge: wrap round.
    int wrap = firstSelectable(ed, p, dir > 0 ? 0 : static_cast<int>(p.places.size()) - 1, dir);
    if (wrap >= 0) p.current = wrap;
  } else {
    p.current = best;
  }
  return Step::Continue;
}

Step pageMove(Run& run, int dir) {
  OsdPopup& p = top(run.ed);
  int rows = std::max(contentRows(p) - 1, 1);
  for (int i = 0; i < rows; ++i) moveRow(run, dir);
  return Step::Continue;
}

Step nextTab(Run& run, int step) {
  Editor& ed = run.ed;
  OsdPopup& p = top(ed);
  int n = static_cast<int>(p.places.size());
  for (int k = 1; k <= n; ++k) {
    int i = ((p.current + k * step) % n + n) % n;
    const OsdItem* it = placeItem(ed, p, i);
    if (it && (it->flags & OSDI_TAB) && selectable(*it)) {
      p.current = i;
      break;
    }
  }
  return Step::Continue;
}

// A printable key: the item with that hot key, in the top dialog first.
Step hotKey(Run& run, uint8_t c) {
  Editor& ed = run.ed;
  OsdPopup& p = top(ed);
  const OsdDialog* d = popupDialog(ed, p);
  int n = static_cast<int>(p.places.size());
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < n; ++i) {
      const OsdItem* it = placeItem(ed, p, i);
      if (!it || !it->hotKey || !selectable(*it)) continue;
      bool hit = pass == 0 ? it->hotKey == c : std::tolower(it->hotKey) == std::tolower(c);
      if (hit) {
        p.current = i;
        return chooseItem(run, i, true);
      }
    }
  if (d && (d->flags & OSD_ALPHA)) {
    // The nearest item at or after the letter.
    auto keyOf = [&](int i) {
      const OsdItem* it = placeItem(ed, p, i);
      std::string t = osdBareText(*it);
      return std::tolower(it->hotKey ? it->hotKey : t.empty() ? 0 : static_cast<unsigned char>(t[0]));
    };
    int best = -1;
    for (int i = 0; i < n; ++i) {
      const OsdItem* it = placeItem(ed, p, i);
      if (!it || !selectable(*it) || keyOf(i) < std::tolower(c)) continue;
      if (best < 0 || keyOf(i) < keyOf(best)) best = i;
    }
    if (best >= 0) p.current = best;
  }
  return Step::Continue;
}

bool isButton(KeyCode k, int base, int button) { return k.withoutPrefix().v == base + button; }

// Mouse keys: the dialog under the pointer, from the top one down.
Step mouse(Run& run, KeyCode k) {
  Editor& ed = run.ed;
  const OsdDialog* d = popupDialog(ed, top(ed));
  const bool b3 = d && (d->flags & OSD_BUTTON3);
  const int row = ed.input.mouseY, col = ed.input.mouseX;
  int level = -1, place = -1;
  for (int i = static_cast<int>(ed.osd.open.size()) - 1; i >= 0 && level < 0; --i) {
    OsdPopup& p = *ed.osd.open[i];
    int pl = p.menuLine ? (row == 0 ? [&] {
      for (int j = 0; j < static_cast<int>(p.places.size()); ++j)
        if (col >= p.places[j].col && col < p.places[j].col + p.places[j].width) return j;
      return -1;
    }() : -1) : placeAt(p, row, col);
    bool inside = p.menuLine ? row == 0 : (row >= p.y && row < p.y + p.height && col >= p.x && col < p.x + p.width);
    if (inside) level = i, place = pl;
  }
  auto is = [&](int base, int n) { return isButton(k, base, n) || (b3 && n == 1 && isButton(k, base, 3)); };
  const bool pick = is(0x839, 1) || is(0x83F, 1), drop = is(0x82E, 1);
  const bool track = k.withoutPrefix().v == 0x834 || is(0x834, 1);
  if (pick || track) {
    if (level < 0 || place < 0) return Step::Continue;
    const OsdItem* it = placeItem(ed, *ed.osd.open[level], place);
    if (!it || !selectable(*it)) return Step::Continue;
    if (static_cast<int>(ed.osd.open.size()) - 1 > level && ed.osd.open[level]->current != place)
      closeAbove(ed, level + 1);
    ed.osd.open[level]->current = place;
    // A press on the menu line, or on an item that opens at once, opens its child.
    if (pick && static_cast<int>(ed.osd.open.size()) - 1 == level &&
        (ed.osd.open[level]->menuLine || (it->flags & OSDI_PICKOPEN)) && childOf(ed, *it) >= 0)
      return chooseItem(run, place, false);
    return Step::Continue;
  }
  if (drop) {
    if (level < 0) return leaveLevel(ed);
    if (place < 0) return Step::Continue;
    closeAbove(ed, level + 1);
    const OsdItem* it = placeItem(ed, top(ed), place);
    if (it && childOf(ed, *it) >= 0 && top(ed).current == place && ed.osd.open.size() > static_cast<size_t>(level + 1))
      return Step::Continue;
    top(ed).current = place;
    return chooseItem(run, place, true);
  }
  return Step::Continue;  // mouse-drop-2 and the rest: back to the current item
}

bool isMouseKey(KeyCode k) {
  uint16_t v = k.withoutPrefix().v & static_cast<uint16_t>(~KeyCode::kModifiers);
  return v >= 0x82F && v <= 0x844;
}

Step dispatch(Run& run, KeyCode k) {
  Editor& ed = run.ed;
  OsdPopup& p = top(ed);
  OsdDialog* d = popupDialog(ed, p);
  // A command run from the dialog may have emptied or deleted it.
  if (!d || !layoutPopup(ed, p) || p.current >= static_cast<int>(p.places.size())) return leaveLevel(ed);
  if (const KeyBinding* b = findBinding(d->bindings, k)) {
    bool has = bindingHasArg(b->arg);
    executeCommand(ed, b->command, has ? 1 : 0, has ? bindingArg(b->arg) : 1);
    return Step::Continue;
  }
  if (isMouseKey(k)) return mouse(run, k);
  const KeyBinding* b = findBinding(ed.bindings.messageLine, k);
  if (!b) b = lookupBinding(ed, k);
  const CommandEntry* e = b ? ed.commands.byId(b->command) : nullptr;
  CommandFn fn = e ? e->function : nullptr;
  const bool withArg = b && bindingHasArg(b->arg);
  if (k == ed.prefixes.abort || fn == &cmd::abortCommand || fn == &cmd::forwardDeleteChar) return leaveLevel(ed);
  if (fn == &cmd::backwardChar || fn == &cmd::forwardChar) {
    int step = fn == &cmd::forwardChar ? 1 : -1;
    if (!p.menuLine && alongMenuLine(run, step)) return Step::Continue;
    // Past the edge of a sub-menu: back to its parent.
    if (!p.menuLine && step < 0 && p.parent >= 0 && !ed.osd.open[p.parent]->menuLine) return leaveLevel(ed);
    if (!p.menuLine && step > 0 && p.current >= 0) {
      const OsdItem* it = placeItem(ed, p, p.current);
      if (it && childOf(ed, *it) >= 0) return chooseItem(run, p.current, false);
    }
    return move(run, step);
  }
  if (fn == &cmd::backwardLine) return moveRow(run, -1);
  if (fn == &cmd::forwardLine) return moveRow(run, 1);
  if (fn == &cmd::beginningOfBuffer)
    return (p.current = std::max(firstSelectable(ed, p, 0, 1), p.current < 0 ? -1 : 0), Step::Continue);
  if (fn == &cmd::endOfBuffer) {
    int last = firstSelectable(ed, p, static_cast<int>(p.places.size()) - 1, -1);
    if (last >= 0) p.current = last;
    return Step::Continue;
  }
  if (fn == &cmd::scrollUp || fn == &cmd::scrollDown) {
    int dir = fn == &cmd::scrollDown ? 1 : -1;
    if (withArg) {
      p.scroll += dir;
      return Step::Continue;
    }
    return pageMove(run, dir);
  }
  if (fn == &cmd::scrollLeft || fn == &cmd::scrollRight) return move(run, fn == &cmd::scrollRight ? 1 : -1);
  if (fn == &cmd::tab) return nextTab(run, 1);
  if (fn == &cmd::backwardDeleteTab) return nextTab(run, -1);
  if (fn == &cmd::newline || k.v == ' ') return chooseItem(run, p.current, true);
  if (fn == &cmd::recenter) {
    ed.display.garbage = true;
    return Step::Continue;
  }
  if (fn == &cmd::exitJotter || fn == &cmd::saveBuffersExitJotter) return Step::Leave;
  if (k.v > ' ' && k.v < 0x100) return hotKey(run, static_cast<uint8_t>(k.v));
  return Step::Continue;
}

}  // namespace

int osdRun(Editor& ed, int identity, int startItem, int f, int n) {
  OsdState& os = ed.osd;
  const size_t base = os.open.size();
  if (openPopup(ed, identity, -1, -1, startItem) <= 0) return 0;
  ++os.depth;
  Run run{ed, f, n};
  // Opened from the menu line on an item: its menu drops down at once.
  if (top(ed).menuLine && startItem && top(ed).current >= 0) chooseItem(run, top(ed).current, false);
  Step step = Step::Continue;
  while (step == Step::Continue) {
    if (os.open.size() <= base) {
      step = Step::Leave;
      break;
    }
    update_screen(ed, true);
    if (!keyWaiting(ed) && ed.platform.inputExhausted()) {
      step = Step::Leave;
      break;
    }
    KeyCode k = read_command_key(ed, false, 0, RCK_QUIET);
    if (ed.input.hangupSignal || ed.exitRequested) {
      step = Step::Leave;
      break;
    }
    step = dispatch(run, k);
  }
  const OsdItem* chosen = nullptr;
  OsdItem copy;
  if (step == Step::Execute) {
    if (const OsdItem* it = placeItem(ed, *os.open[run.chosen], run.chosenPlace)) copy = *it, chosen = &copy;
  }
  closeAbove(ed, base);
  --os.depth;
  ed.input.abortFlag = false;
  if (step == Step::Fail) return run.result;
  if (!chosen) return step == Step::Leave ? -1 : 0;
  update_screen(ed, false);
  return runItem(run, *chosen);
}

void osdRedrawOpen(Editor& ed, int n) {
  (void)n;
  for (auto& p : ed.osd.open) layoutPopup(ed, *p);
  ed.display.garbage = true;
}

}  // namespace jo
