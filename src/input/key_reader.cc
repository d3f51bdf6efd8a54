// The key reader.
#include "input/key_reader.hh"

#include "core/editor.hh"
#include "input/key_names.hh"
#include "platform/platform.hh"

namespace jo {
namespace {

// Moves one platform event into the queue; false when none came.
bool fetchEvent(Editor& ed, int timeoutMs) {
  InputEvent ev;
  if (!ed.platform.waitInput(ev, timeoutMs)) return false;
  switch (ev.kind) {
    case InputEvent::Kind::Key:
      ed.input.queue.push_back(ev.key);
      return true;
    case InputEvent::Kind::Mouse:
      ed.input.mouseX = ev.x;
      ed.input.mouseY = ev.y;
      ed.input.queue.push_back(ev.key);
      return true;
    case InputEvent::Kind::Resize:
      ed.display.garbage = true;
      ed.input.queue.push_back(key::kRedraw);
      return true;
    case InputEvent::Kind::Paste:
      ed.input.pendingPaste += ev.text;
      return true;
    case InputEvent::Kind::None:
      break;
  }
  return false;
}

}  // namespace

bool keyWaiting(Editor& ed) {
  if (!ed.input.queue.empty()) return true;
  while (ed.platform.inputPending())
    if (fetchEvent(ed, 0) && !ed.input.queue.empty()) return true;
  return !ed.input.queue.empty();
}

KeyCode get_key(Editor& ed) {
  while (ed.input.queue.empty()) {
    if (!fetchEvent(ed, -1)) return ed.prefixes.abort;
  }
  KeyCode k = ed.input.queue.front();
  ed.input.queue.pop_front();
  if (ed.exec.kbdMacro == KbdMacroState::Idle) ed.exec.kbdMacro = KbdMacroState::Stopped;
  return k;
}

KeyCode read_command_key(Editor& ed) {
  KeyCode k = get_key(ed);
  for (int n = 15; n >= 1; --n) {
    if (ed.prefixes.prefix[n].valid() && ed.prefixes.prefix[n] == k) {
      KeyCode second = get_key(ed);
      if (second.v >= 'A' && second.v <= 'Z') second = KeyCode(static_cast<uint16_t>(second.v + 0x20));
      return KeyCode(static_cast<uint16_t>((n << 12) | (second.v & 0x0fff)));
    }
  }
  return k;
}

void ungetKey(Editor& ed, KeyCode k) { ed.input.queue.push_front(k); }

bool pollAbort(Editor& ed) {
  while (ed.platform.inputPending() && fetchEvent(ed, 0)) {
  }
  for (auto it = ed.input.queue.begin(); it != ed.input.queue.end(); ++it) {
    if (*it == ed.prefixes.abort) {
      ed.input.queue.erase(it);
      return true;
    }
  }
  return false;
}

void flushInput(Editor& ed) {
  while (ed.platform.inputPending() && fetchEvent(ed, 0)) {
  }
  ed.input.queue.clear();
}

}  // namespace jo
