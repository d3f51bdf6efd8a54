// Timers are checked by polling in the wait loops; what they run runs on the
// main thread between keys.
#include "input/timers.hh"

#include <algorithm>

#include "core/argument_source.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "core/file_service.hh"
#include "core/loop.hh"
#include "display/screen_update.hh"
#include "input/bindings.hh"
#include "input/input_state.hh"
#include "input/key_reader.hh"
#include "platform/platform.hh"

namespace jo {
namespace {

int64_t now(const Editor& ed) { return ed.platform.nowMs(); }

// A slot stands in order at most once, because timer_arm unlinks it before inserting. Unlinking a
// slot that isn't queued does nothing.
void unlink(Timers& t, int slot) {
  auto it = std::find(t.order.begin(), t.order.end(), slot);
  if (it != t.order.end()) t.order.erase(it);
}

// The result only says whether the key was bound; what the command itself returned is dropped.
bool runBoundKey(Editor& ed, KeyCode k) {
  const KeyBinding* b = lookupBinding(ed, k);
  if (!b) return false;
  KeyBinding copy = *b;  // the command may rebind the key
  executeBinding(ed, k, copy.command, copy.arg);
  return true;
}

void serviceAutoSave(Editor& ed) {
  int64_t next = autoSaveDueBuffers(ed);
  // The result goes in as a delay from now, and a negative one leaves the timer unarmed.
  if (next >= 0) timer_arm(ed, TIMER_AUTOSAVE, 0, next);
}

void serviceCallbacks(Editor& ed) {
  int64_t t = now(ed);
  std::vector<int> due;
  for (auto& [id, when] : ed.input.callbackDue)
    if (when >= 0 && when <= t) {
      // Marked as run before any command starts, so a command that schedules itself again through
      // createCallback keeps its new time.
      when = -1;
      due.push_back(id);
    }
  // Runs from a separate list because a command may add or erase callbackDue entries, which must
  // not happen during the walk above.
  for (int id : due) {
    if (Buffer* bp = ed.curBuffer(); bp && bp->inputHook >= 0) bindGlobal(ed, key::kCallback, id, 0);
    executeBinding(ed, key::kCallback, id, 0);
  }
  // Scanned again after the commands, so times they set or cancelled count. One timer slot serves
  // all callbacks, armed for the earliest.
  int64_t next = -1;
  for (auto& [id, when] : ed.input.callbackDue)
    if (when >= 0 && (next < 0 || when < next)) next = when;
  if (next >= 0) timer_arm(ed, TIMER_CALLBACK, next, 0);
  if (!due.empty()) updateScreen(ed, false);
}

}  // namespace

// A positive b is an absolute time in ms, which a negative c pushes later: b 5000 with c -200 is
// due at 5200. With b 0, c is a delay from now. A positive c beside a positive b is ignored.
void timer_arm(Editor& ed, int slot, int64_t b, int64_t c) {
  Timers& t = ed.input.timers;
  unlink(t, slot);
  int64_t due = (c < 0 && b > 0) ? b - c : b;
  if (due <= 0) due = now(ed) + (c < 0 ? 0 : c);
  // Keeps order sorted by due time, which timers_fire and timers_next_due rely on when they look
  // only at the front. Equal times stay in arming order.
  auto it = t.order.begin();
  while (it != t.order.end() && t.due[*it] <= due) ++it;
  t.order.insert(it, slot);
  t.due[slot] = due;
  t.flags[slot] = TIMER_ARMED;
}

void timer_disarm(Editor& ed, int slot) {
  Timers& t = ed.input.timers;
  unlink(t, slot);
  t.flags[slot] = 0;
}

bool timerArmed(const Editor& ed, int slot) { return ed.input.timers.flags[slot] & TIMER_ARMED; }
bool timerExpired(const Editor& ed, int slot) { return ed.input.timers.flags[slot] & TIMER_EXPIRED; }

// Only marks slots as expired; the work waits until timers_service or pollIdleAndMouse sees the
// flag.
void timers_fire(Editor& ed) {
  Timers& t = ed.input.timers;
  int64_t n = now(ed);
  while (!t.order.empty() && t.due[t.order.front()] <= n) {
    int slot = t.order.front();
    t.order.erase(t.order.begin());
    t.flags[slot] = TIMER_EXPIRED;
  }
}

// Milliseconds until the next timer: 0 when it is overdue, -1 when none is armed.
int64_t timers_next_due(const Editor& ed) {
  const Timers& t = ed.input.timers;
  if (t.order.empty()) return -1;
  int64_t left = t.due[t.order.front()] - now(ed);
  return left > 0 ? left : 0;
}

void timers_service(Editor& ed) {
  Timers& t = ed.input.timers;
  if (t.flags[TIMER_AUTOSAVE] & TIMER_EXPIRED) {
    // Cleared before the service call, which may arm the same slot again; clearing afterwards
    // would wipe the new TIMER_ARMED flag.
    t.flags[TIMER_AUTOSAVE] = 0;
    serviceAutoSave(ed);
  }
  if (t.flags[TIMER_CALLBACK] & TIMER_EXPIRED) {
    t.flags[TIMER_CALLBACK] = 0;
    serviceCallbacks(ed);
  }
  // The terminal blinks its own cursor (setCursorBlink); nothing to toggle.
  if (t.flags[TIMER_BLINK] & TIMER_EXPIRED) t.flags[TIMER_BLINK] = 0;
}

void idleBegin(Editor& ed) {
  InputState& in = ed.input;
  if (in.idleEntered) return;
  // Set before the command runs, so a nested call returns at once.
  in.idleEntered = true;
  runBoundKey(ed, key::kIdlePick);
  if (lookupBinding(ed, key::kIdleTime)) {
    timer_arm(ed, TIMER_IDLE, 0, in.idleTime);
    in.idleState = 1;
  } else if (lookupBinding(ed, key::kIdleDrop)) {
    in.idleState = 4;
  }
}

void idleEnd(Editor& ed) {
  InputState& in = ed.input;
  in.idleEntered = false;
  if (!in.idleState) return;
  timer_disarm(ed, TIMER_IDLE);
  in.idleState = 0;
  runBoundKey(ed, key::kIdleDrop);
}

void pollIdleAndMouse(Editor& ed) {
  InputState& in = ed.input;
  if (!in.queue.empty()) return;
  if (in.timers.flags[TIMER_MOUSE] & TIMER_EXPIRED) {
    in.timers.flags[TIMER_MOUSE] = 0;
    if (in.buttonsHeld) {
      KeyCode k(static_cast<uint16_t>(0x800 | in.mouseModifiers | (0x3f + in.buttonMap[in.buttonsHeld & 7])));
      if (lookupBinding(ed, k)) {
        queue_key(ed, k);
        timer_arm(ed, TIMER_MOUSE, 0, in.repeatTime);
      }
    }
  }
  // The queue is tested again because the mouse repeat above may have filled it; the expired flag
  // then waits for a later poll.
  if (in.queue.empty() && (in.timers.flags[TIMER_IDLE] & TIMER_EXPIRED)) {
    in.timers.flags[TIMER_IDLE] = 0;
    if (runBoundKey(ed, key::kIdleTime)) {
      timer_arm(ed, TIMER_IDLE, 0, in.idleTime);
      updateScreen(ed, false);
    } else {
      in.idleState = lookupBinding(ed, key::kIdleDrop) ? 4 : 0;
    }
  }
}

namespace cmd {

int createCallback(Editor& ed, int, int n) {
  std::string name;
  if (fetchArgument(ed, "Macro name", 0x02, name, 1024) <= 0) return 0;
  int id = find_command(ed, name, false);
  if (id < 0) return 0;
  if (n < 0) {
    ed.input.callbackDue.erase(id);
    return 1;
  }
  int64_t due = now(ed) + n;
  ed.input.callbackDue[id] = due;
  Timers& t = ed.input.timers;
  // An earlier or already expired timer is left alone, since serviceCallbacks re-arms for the
  // rest. Armed for 5000, a callback due at 7000 changes nothing, while one due at 3000 re-arms
  // it.
  bool sooner = (t.flags[TIMER_CALLBACK] & TIMER_EXPIRED) ||
                ((t.flags[TIMER_CALLBACK] & TIMER_ARMED) && t.due[TIMER_CALLBACK] <= due);
  if (!sooner) timer_arm(ed, TIMER_CALLBACK, due, 0);
  return 1;
}

}  // namespace cmd
}  // namespace jo
