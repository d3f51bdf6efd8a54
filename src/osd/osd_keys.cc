// What keys and the mouse do in a running dialog: moving between items,
// hot keys, tab stops, leaving panes and sub-menus, clicks.
#include <cctype>
#include <cstdlib>

#include "core/commands.hh"
#include "core/editor.hh"
#include "core/loop.hh"
#include "input/bindings.hh"
#include "osd/osd_loop.hh"
#include "osd/osd_popup.hh"
#include "osd/osd_state.hh"
#include "input/key_names.hh"
#include "input/input_state.hh"
#include "display/display_state.hh"

namespace jo::osdloop {
namespace {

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

// Leaving a pane goes back to an item of the dialog around it: a
// notebook's tab of the page shown, else the nearest item after the pane or
// before it. False when the current item is in no pane, or nothing is there.
bool outOfPane(Run& run) {
  Editor& ed = run.ed;
  OsdPopup& p = top(ed);
  if (p.current < 0) return false;
  const int n = static_cast<int>(p.places.size());
  // Out through each pane round the item until a dialog has one to go to.
  for (int pane = p.places[p.current].parentPane; pane >= 0; pane = p.places[pane].parentPane) {
    const int outer = p.places[pane].dialog;
    const OsdDialog* d = placeDialog(ed, p, pane);
    auto usable = [&](int i) {
      const OsdItem* it = placeItem(ed, p, i);
      return p.places[i].dialog == outer && it && selectable(*it) && placeShown(p, i);
    };
    if (d && (d->flags & OSD_NOTEBOOK)) {
      auto at = p.pages.find(outer);
      for (int i = 0; i < n; ++i)
        if (const OsdItem* it = placeItem(ed, p, i);
            usable(i) && (it->flags & OSDI_PAGE) && (at == p.pages.end() || at->second == it->number))
          return (p.current = i), true;
    }
    for (int i = pane + 1; i < n; ++i)
      if (usable(i)) return (p.current = i), true;
    for (int i = pane - 1; i >= 0; --i)
      if (usable(i)) return (p.current = i), true;
  }
  return false;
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
  // The panes' items first, then an exact match anywhere, then any case.
  for (int pass = 0; pass < 3; ++pass)
    for (int i = 0; i < n; ++i) {
      const OsdItem* it = placeItem(ed, p, i);
      if (!it || !it->hotKey || !selectable(*it) || (pass == 0 && p.places[i].dialog == p.identity)) continue;
      bool hit = pass < 2 ? it->hotKey == c : std::tolower(it->hotKey) == std::tolower(c);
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
    if (level < 0) return leaveLevel(run);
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

}  // namespace

Step dispatch(Run& run, KeyCode k) {
  Editor& ed = run.ed;
  OsdPopup& p = top(ed);
  OsdDialog* d = popupDialog(ed, p);
  // A command run from the dialog may have emptied or deleted it.
  if (!d || !layoutPopup(ed, p) || p.current >= static_cast<int>(p.places.size())) return leaveLevel(run);
  // The bindings of the pane the current item is in, then the dialog's.
  OsdDialog* inner = placeDialog(ed, p, p.current);
  const KeyBinding* own = inner ? findBinding(inner->bindings, k) : nullptr;
  if (!own) own = findBinding(d->bindings, k);
  if (own) {
    bool has = bindingHasArg(own->arg);
    executeCommand(ed, own->command, has ? 1 : 0, has ? bindingArg(own->arg) : 1);
    return Step::Continue;
  }
  if (isMouseKey(k)) return mouse(run, k);
  const KeyBinding* b = findBinding(ed.bindings.messageLine, k);
  if (!b) b = lookupBinding(ed, k);
  const CommandEntry* e = b ? ed.commands.byId(b->command) : nullptr;
  CommandFn fn = e ? e->function : nullptr;
  const bool withArg = b && bindingHasArg(b->arg);
  if (k == ed.prefixes.abort || fn == &cmd::abortCommand || fn == &cmd::forwardDeleteChar)
    return outOfPane(run) ? Step::Continue : leaveLevel(run);
  if (fn == &cmd::backwardChar || fn == &cmd::forwardChar) {
    int step = fn == &cmd::forwardChar ? 1 : -1;
    if (!p.menuLine && alongMenuLine(run, step)) return Step::Continue;
    // Past the edge of a sub-menu: back to its parent.
    if (!p.menuLine && step < 0 && p.parent >= 0 && !ed.osd.open[p.parent]->menuLine) return leaveLevel(run);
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
  if (fn == &cmd::scrollLeft || fn == &cmd::scrollRight) {
    int dir = fn == &cmd::scrollRight ? 1 : -1;
    if (!withArg) return move(run, dir);
    p.hscroll += dir;
    return Step::Continue;
  }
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

}  // namespace jo::osdloop
