// The key reader: terminal events into the queue, translation, keyboard
// macros and command keys.
#include "input/key_reader.hh"

#include <unistd.h>

#include <cstdio>

#include "core/editor.hh"
#include "core/file_service.hh"
#include "core/loop.hh"
#include "display/display_state.hh"
#include "display/message_line.hh"
#include "display/screen_update.hh"
#include "input/bindings.hh"
#include "input/input_state.hh"
#include "input/key_names.hh"
#include "input/paste.hh"
#include "input/timers.hh"
#include "input/translate.hh"
#include "platform/platform.hh"
#include "platform/scratch_file.hh"

namespace jo {
namespace {

KeyCode withMods(KeyCode base, uint16_t mods) { return KeyCode(static_cast<uint16_t>(base.v | mods)); }

// The terminal is closing under us, or another process ends the editor:
// save every changed buffer once, then go. A terminal that has gone away
// reports the hang-up at every poll, so nothing polls or rings from here on.
void hangup(Editor& ed, int sig) {
  InputState& in = ed.input;
  if (in.hangupSignal) return;
  in.hangupSignal = sig;
  in.queue.clear();
  ed.exec.kbdMacro = KbdMacroState::Stopped;
  ed.display.mlDisabled = true;
  ed.platform.noteProgress();
  // A save this interrupted leaves no temporary file behind.
  abandonFileTransfer(ed);
  removeScratchFiles();
  for (Buffer* bp = ed.buffers; bp; bp = bp->next) {
    if (!bp->hasMode(Mode::Edit) || bp->isInternal()) continue;
    autoSaveBuffer(ed, *bp);
    ed.platform.noteProgress();
  }
  ed.platform.close();
  ::_exit(128 + sig);
}

// Typed text the 8-bit set cannot hold is refused, never changed or dropped
// unseen.
void refuse(Editor& ed, const InputEvent& ev) {
  std::string what = "malformed UTF-8";
  if (ev.codepoint != InputEvent::kMalformedText) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "U+%04X in 8-bit text", static_cast<unsigned>(ev.codepoint));
    what = buf;
  }
  bool paste = ev.kind == InputEvent::Kind::Paste;
  mlWriteText(ed, 0, (paste ? "[Paste refused: cannot enter " : "[Cannot enter ") + what + "]");
  mlRing(ed, false);
}

void mouseEvent(Editor& ed, const InputEvent& ev) {
  InputState& in = ed.input;
  in.mouseX = ev.x;
  in.mouseY = ev.y;
  in.mouseModifiers = ev.modifiers;
  in.mouseLastEvent = true;
  if (ev.key.valid()) {
    queue_key(ed, ev.key);
    return;
  }
  switch (ev.action) {
    case MouseAction::Press: {
      in.buttonsHeld = static_cast<uint8_t>(in.buttonsHeld | ev.button);
      queue_key(ed, withMods(key::mousePick(in.buttonMap[ev.button & 7]), ev.modifiers));
      KeyCode held = withMods(key::mouseTime(in.buttonMap[in.buttonsHeld & 7]), ev.modifiers);
      if (lookupBinding(ed, held)) timer_arm(ed, TIMER_MOUSE, 0, in.delayTime);
      break;
    }
    case MouseAction::Release:
      in.buttonsHeld = static_cast<uint8_t>(in.buttonsHeld & ~ev.button);
      queue_key(ed, withMods(key::mouseDrop(in.buttonMap[ev.button & 7]), ev.modifiers));
      break;
    case MouseAction::Move: {
      in.buttonsHeld = ev.button;
      KeyCode k = withMods(key::mouseMove(in.buttonMap[ev.button & 7]), ev.modifiers);
      if (lookupBinding(ed, k)) queue_key(ed, k);
      break;
    }
    case MouseAction::WheelUp: queue_key(ed, withMods(key::kMouseWup, ev.modifiers)); break;
    case MouseAction::WheelDown: queue_key(ed, withMods(key::kMouseWdown, ev.modifiers)); break;
  }
}

// Shows a refusal that waited for the keys typed before it.
void releaseRefusal(Editor& ed) {
  InputState& in = ed.input;
  if (!in.heldRefusal) return;
  InputEvent ev = std::move(*in.heldRefusal);
  in.heldRefusal.reset();
  refuse(ed, ev);
}

// A buffer that holds UTF-8 takes typed and pasted text as the bytes the
// terminal sent: a typed character becomes one key per byte.
bool takenAsUtf8(Editor& ed, InputEvent& ev) {
  if (ev.utf8.empty()) return false;
  Buffer* bp = ed.curBuffer();
  if (!bp || bp->encoding != TextEncoding::Utf8) return false;
  if (ev.kind == InputEvent::Kind::Paste) {
    ev.text = std::move(ev.utf8);
    ev.codepoint = 0;
    return false;
  }
  if (ev.kind != InputEvent::Kind::Key && ev.kind != InputEvent::Kind::Refused) return false;
  ed.input.mouseLastEvent = false;
  for (char c : ev.utf8) queue_key(ed, KeyCode(static_cast<uint8_t>(c)));
  return true;
}

// An event is taken from the terminal only while the queue has room for the
// most keys it can make (a character of four UTF-8 bytes), so none is lost.
bool roomForAnEvent(const Editor& ed) { return ed.input.queue.count() <= KeyQueue::kSize - 4; }

// False when the caller should stop taking events for now: in order, a
// refusal waits for the keys already queued, so that its message comes after
// them.
bool handleEvent(Editor& ed, InputEvent& ev, bool inOrder = true) {
  if (takenAsUtf8(ed, ev)) return true;
  bool refused = ev.kind == InputEvent::Kind::Refused || (ev.kind == InputEvent::Kind::Paste && ev.codepoint);
  if (refused) {
    releaseRefusal(ed);
    if (!inOrder || ed.input.queue.empty()) {
      refuse(ed, ev);
      return true;
    }
    ed.input.heldRefusal = std::move(ev);
    return false;
  }
  switch (ev.kind) {
    case InputEvent::Kind::Key:
      ed.input.mouseLastEvent = false;
      queue_key(ed, ev.key);
      break;
    case InputEvent::Kind::Mouse: mouseEvent(ed, ev); break;
    case InputEvent::Kind::Resize:
      ed.display.garbage = true;
      queue_key(ed, key::kRedraw);
      break;
    case InputEvent::Kind::Paste:
      if (ed.exec.nesting == 0 && ed.exec.macroRunning == 0 && !ed.input.messageLineReading) {
        // The main loop waits for a command: the text goes into the buffer.
        insertPaste(ed, ev.text);
        updateScreen(ed, false);
      } else {
        ed.input.pendingPaste += ev.text;
        queue_key(ed, kPasteKey);
      }
      break;
    case InputEvent::Kind::Hangup: hangup(ed, ev.signal); break;
    case InputEvent::Kind::Refused:
    case InputEvent::Kind::None: break;
  }
  return true;
}

// Takes what else is waiting while the queue has room.
void drainEvents(Editor& ed, bool inOrder = true) {
  InputEvent ev;
  while (roomForAnEvent(ed) && ed.platform.inputPending() && ed.platform.waitInput(ev, 0))
    if (!handleEvent(ed, ev, inOrder)) break;
}

// Keeps the terminal's mouse reporting in step with $mouse and the bindings.
void syncMouse(Editor& ed) {
  MouseReporting want = MouseReporting::Off;
  if (ed.input.mouse & 0x10)
    want = lookupBinding(ed, key::kMouseMove) ? MouseReporting::AllMotion : MouseReporting::Buttons;
  if (static_cast<int>(want) != ed.input.mouseReporting) {
    ed.platform.setMouseReporting(want);
    ed.input.mouseReporting = static_cast<int>(want);
  }
}

// Moves what the terminal has into the queue, waiting up to timeoutMs
// (-1: until a key comes) and serving the timers meanwhile. False when
// nothing came in time or the input is exhausted.
bool waitForKeys(Editor& ed, int timeoutMs) {
  InputState& in = ed.input;
  if (in.hangupSignal) return false;
  Platform& p = ed.platform;
  int64_t start = p.nowMs();
  int before = in.queue.count();
  syncMouse(ed);
  if (timeoutMs < 0 && ed.exec.kbdMacro == KbdMacroState::Idle) idleBegin(ed);
  for (;;) {
    timers_fire(ed);
    timers_service(ed);
    pollIdleAndMouse(ed);
    bool children = in.serviceChildren && in.serviceChildren(ed);
    if (in.queue.count() > before || (timeoutMs < 0 && !in.queue.empty())) return true;
    int64_t wait = -1;
    if (timeoutMs >= 0) {
      wait = start + timeoutMs - p.nowMs();
      if (wait <= 0) return false;
    }
    if (timeoutMs < 0 && p.inputExhausted()) return false;
    int64_t due = timers_next_due(ed);
    if (due >= 0 && (wait < 0 || due < wait)) wait = due;
    if (!roomForAnEvent(ed)) return true;
    releaseRefusal(ed);
    InputEvent ev;
    if (p.waitInput(ev, static_cast<int>(wait))) {
      if (handleEvent(ed, ev)) drainEvents(ed);
    } else if (wait < 0 && !children) {
      return false;  // an input source that can give nothing more
    }
  }
}

// Folds the oldest queued keys through the translation tree.
void translateQueued(Editor& ed) {
  InputState& in = ed.input;
  const TranslateNode* node = &in.translate;
  int matched = 0;
  for (;;) {
    if (matched == in.queue.count()) {
      if (matched == 0 || node->children.empty()) return;
      if (!waitForKeys(ed, node->waitMs)) return;
      continue;
    }
    const TranslateNode* child = translateChild(*node, in.queue.peek(matched));
    if (!child) return;
    node = child;
    ++matched;
    if (!node->output) continue;
    in.queue.drop(matched);
    matched = 0;
    if (node->output != kTranslateDiscard) {
      in.queue.unget(KeyCode(node->output));
      matched = 1;
    }
    if (node->children.empty()) return;
  }
}

// The bytes after a UTF-8 lead byte that follows a prefix key belong to
// the one key they make together: they are not typed on their own.
void dropContinuationBytes(Editor& ed, KeyCode lead) {
  Buffer* bp = ed.curBuffer();
  if (!bp || bp->encoding != TextEncoding::Utf8 || lead.v < 0xc2 || lead.v > 0xf4) return;
  int more = lead.v >= 0xf0 ? 3 : lead.v >= 0xe0 ? 2 : 1;
  KeyQueue& q = ed.input.queue;
  while (more-- > 0 && !q.empty() && (q.peek(0).v & 0xffc0) == 0x80) (void)q.take();
}

KeyCode lowerPlainLetter(KeyCode k) {
  if (k.v >= 'A' && k.v <= 'Z') return KeyCode(static_cast<uint16_t>(k.v + 0x20));
  return k;
}

// The abort key reached a running command or macro (a key the main loop
// reads for itself is its own command, abort-command).
void noteUserAbort(Editor& ed) {
  if (ed.exec.nesting > 0 || ed.exec.macroRunning > 0) ed.exec.abortPending = true;
}

bool mouseKeyNotRecorded(KeyCode k) {
  uint16_t v = k.v & 0x08ff;
  return v >= 0x82f && v <= 0x842;
}

}  // namespace

void queue_key(Editor& ed, KeyCode k) {
  InputState& in = ed.input;
  if (k == ed.prefixes.abort && k.valid()) in.abortFlag = true;
  if (timerArmed(ed, TIMER_MOUSE) || timerExpired(ed, TIMER_MOUSE)) timer_disarm(ed, TIMER_MOUSE);
  if (in.idleState || in.idleEntered) idleEnd(ed);
  if (in.queue.full()) {
    ed.platform.bell();
    return;
  }
  in.queue.put(k);
}

KeyCode get_key(Editor& ed) {
  InputState& in = ed.input;
  for (;;) {
    if (in.queue.empty() && !waitForKeys(ed, -1)) {
      if (in.queue.empty()) {
        noteUserAbort(ed);
        return ed.prefixes.abort;
      }
    }
    if (!in.translate.children.empty()) translateQueued(ed);
    if (!in.queue.empty()) break;
  }
  KeyCode k = in.queue.take();
  if (k == ed.prefixes.abort) {
    in.abortFlag = false;
    noteUserAbort(ed);
  }
  if (ed.exec.kbdMacro == KbdMacroState::Idle) ed.exec.kbdMacro = KbdMacroState::Stopped;
  return k;
}

void appendEscapedKey(std::string& out, KeyCode k) {
  auto byte = [&](uint8_t b) {
    if (b == 0x1c) {
      out += '\x1c';
      out += '\x1c';
    } else if (b == 0) {
      out += '\x1c';
      out += '\x01';
    } else {
      out += static_cast<char>(b);
    }
  };
  if (k.v < 256) {
    byte(static_cast<uint8_t>(k.v));
    return;
  }
  out += '\x1c';
  out += '\x02';
  byte(static_cast<uint8_t>(k.v >> 8));
  byte(static_cast<uint8_t>(k.v & 0xff));
}

bool readEscapedKey(std::string_view s, size_t& pos, KeyCode& k) {
  auto byte = [&](uint8_t& b) {
    if (pos >= s.size()) return false;
    b = static_cast<uint8_t>(s[pos++]);
    // A 0x1C that starts neither pair is that byte itself.
    if (b != 0x1c || pos >= s.size()) return true;
    uint8_t e = static_cast<uint8_t>(s[pos]);
    if (e == 0x1c) {
      ++pos;
    } else if (e == 0x01) {
      ++pos;
      b = 0;
    }
    return true;
  };
  while (pos < s.size()) {
    auto c = static_cast<uint8_t>(s[pos]);
    if (c != 0x1c || pos + 1 >= s.size()) {
      ++pos;
      k = KeyCode(c);
      return true;
    }
    auto e = static_cast<uint8_t>(s[pos + 1]);
    pos += 2;
    if (e == 0x1c) {
      k = KeyCode(0x1c);
      return true;
    }
    if (e == 0x01) {
      k = KeyCode(0);
      return true;
    }
    if (e == 0x02) {
      uint8_t hi = 0, lo = 0;
      if (!byte(hi) || !byte(lo)) return false;
      k = KeyCode(static_cast<uint16_t>(hi << 8 | lo));
      return true;
    }
    // Any other escaped byte (the markers 0x03-0x05 among them) is that key.
    k = KeyCode(e);
    return true;
  }
  return false;
}

void playKeys(Editor& ed, std::string_view escaped, int n) {
  InputState& in = ed.input;
  in.playText.assign(escaped);
  in.playPos = 0;
  in.playRepeat = n;
  in.kbdPlayKeys = 0;
  ed.exec.kbdMacro = n > 0 && !escaped.empty() ? KbdMacroState::Playing : KbdMacroState::Stopped;
}

bool keysToPlay(Editor& ed) {
  InputState& in = ed.input;
  if (ed.exec.kbdMacro != KbdMacroState::Playing) return false;
  if (in.playPos < in.playText.size()) return true;
  if (in.playRepeat > 1) {
    --in.playRepeat;
    in.playPos = 0;
    return !in.playText.empty();
  }
  in.playRepeat = 0;
  ed.exec.kbdMacro = KbdMacroState::Stopped;
  ++ed.exec.commandCount;
  return false;
}

KeyCode get_key_recorded(Editor& ed) {
  InputState& in = ed.input;
  if (ed.exec.kbdMacro == KbdMacroState::Playing) {
    KeyCode k;
    for (;;) {
      if (readEscapedKey(in.playText, in.playPos, k)) return k;
      if (--in.playRepeat > 0 && !in.playText.empty()) {
        in.playPos = 0;
        continue;
      }
      ed.exec.kbdMacro = KbdMacroState::Stopped;
      ++ed.exec.commandCount;
      updateScreen(ed, false);
      break;
    }
  }
  KeyCode k = get_key(ed);
  if (ed.exec.kbdMacro == KbdMacroState::Recording) {
    while (mouseKeyNotRecorded(k)) k = get_key(ed);
    if (in.kbdText.size() >= kKbdMacroMax) {
      // Recording ends; the key still runs and type-ahead stays queued.
      ed.exec.kbdMacro = KbdMacroState::Stopped;
      forEachWindow(ed, [](Window& w) { w.updateFlags |= UPD_MODE; });
      bell(ed, 1);
    } else {
      appendEscapedKey(in.kbdText, k);
    }
  }
  return k;
}

KeyCode read_command_key(Editor& ed, bool showArg, int arg, unsigned flags) {
  InputState& in = ed.input;
  if (ed.exec.kbdMacro == KbdMacroState::Playing && ++in.kbdPlayKeys % 100 == 0) {
    pollAbort(ed);
    if (in.abortFlag) {
      ed.exec.kbdMacro = KbdMacroState::Stopped;
      abortCommand(ed, 0, 1);
      ++ed.exec.commandCount;
      updateScreen(ed, false);
    }
  }
  bool show = !(flags & RCK_QUIET) && showArg;
  if (show) mlWrite(ed, 0, "Arg %d:", arg);
  KeyCode k = get_key_recorded(ed);
  if (ed.exec.kbdMacro == KbdMacroState::Idle) ed.exec.kbdMacro = KbdMacroState::Stopped;
  if (!(flags & RCK_NO_PREFIX)) {
    for (int n = 15; n >= 1; --n) {
      if (!ed.prefixes.prefix[n].valid() || ed.prefixes.prefix[n] != k) continue;
      if (!(flags & RCK_QUIET) && !keyWaiting(ed)) {
        std::string ks = key_string(ed.prefixes, k);
        if (show)
          mlWrite(ed, 0, "Arg %d: %s", arg, ks.c_str());
        else
          mlWriteText(ed, 0, ks);
        updateScreen(ed, false);
      }
      KeyCode raw = get_key_recorded(ed);
      if (ed.exec.kbdMacro != KbdMacroState::Playing) dropContinuationBytes(ed, raw);
      KeyCode second = lowerPlainLetter(raw);
      k = KeyCode(static_cast<uint16_t>((n << 12) | (second.v & 0x0fff)));
      break;
    }
  }
  if (flags & RCK_REMEMBER) in.lastCommandKey = k;
  return k;
}

bool keyWaiting(Editor& ed) {
  if (!ed.input.queue.empty()) return true;
  if (ed.input.hangupSignal) return false;
  if (ed.exec.kbdMacro == KbdMacroState::Playing) return true;
  drainEvents(ed);
  return !ed.input.queue.empty();
}

void waitKeyFor(Editor& ed, int ms) {
  InputEvent ev;
  if (!ed.platform.waitInput(ev, ms)) return;
  if (ev.kind == InputEvent::Kind::Key)
    ed.input.queue.push_back(ev.key);
  else if (ev.kind == InputEvent::Kind::Hangup)
    takeInputEvent(ed, ev);
}

void ungetKey(Editor& ed, KeyCode k) {
  if (!ed.input.queue.full()) ed.input.queue.unget(k);
}

void awaitKey(Editor& ed) {
  if (ed.exec.kbdMacro != KbdMacroState::Playing) ungetKey(ed, get_key(ed));
}

bool pollAbort(Editor& ed) {
  if (ed.input.hangupSignal) {
    // The long loops that poll are the save's sign of life.
    ed.platform.noteProgress();
    return false;
  }
  // A long command polls: the abort key must get through whatever came before.
  drainEvents(ed, false);
  timers_fire(ed);
  if (ed.input.abortFlag) noteUserAbort(ed);
  return ed.input.abortFlag;
}

bool repeatAborted(Editor& ed, int64_t done) { return (done & 1023) == 1023 && pollAbort(ed); }

void flushInput(Editor& ed) {
  InputEvent ev;
  while (!ed.input.hangupSignal && ed.platform.inputPending() && ed.platform.waitInput(ev, 0)) {
    if (ev.kind == InputEvent::Kind::Hangup) handleEvent(ed, ev);
  }
  ed.input.queue.clear();
  ed.input.heldRefusal.reset();
  ed.input.abortFlag = false;
}

void takeInputEvent(Editor& ed, InputEvent& ev) {
  if (!handleEvent(ed, ev)) releaseRefusal(ed);
}

std::string takePaste(Editor& ed) {
  std::string s;
  s.swap(ed.input.pendingPaste);
  return s;
}

std::string recentKeys(const Editor& ed) {
  const KeyQueue& q = ed.input.queue;
  std::string out;
  int limit = q.recentCapacity();
  for (int i = 0; i < limit && i < 99; ++i) {
    KeyCode k = q.recent(i);
    if (!k.valid()) break;
    if (!out.empty()) out += ' ';
    out += key_string(ed.prefixes, k);
    if (out.size() > 1004) break;
  }
  return out;
}

void clearRecentKeys(Editor& ed) { ed.input.queue.forgetRecent(); }

void bell(Editor& ed, int kind) {
  if (ed.input.hangupSignal) return;
  if (const KeyBinding* b = lookupBinding(ed, specialKey(2))) {
    KeyBinding copy = *b;
    executeBinding(ed, specialKey(2), copy.command, copy.arg);
    return;
  }
  if (kind == 0 || ed.globalModes.has(Mode::Quiet)) {
    // Shown in the last six columns; the next erase of the message line removes it.
    int width = ed.curFrame ? ed.curFrame->width : 80;
    std::string& m = ed.display.message;
    if (static_cast<int>(m.size()) < width - 6)
      m.resize(static_cast<size_t>(width - 6), ' ');
    else if (width >= 6)
      m.resize(static_cast<size_t>(width - 6));
    m += "[BELL]";
    ed.display.messageHoldsText = true;
    // Drawn at once: a bell without a message of its own still shows.
    ed.display.bellShown = true;
    renderMessageLine(ed, false);
    placeCursor(ed);
    return;
  }
  ed.platform.bell();
}

void bell_abort(Editor& ed) {
  if (ed.input.hangupSignal) return;
  if (ed.exec.kbdMacro == KbdMacroState::Playing) {
    ed.exec.kbdMacro = KbdMacroState::Stopped;
    mlWrite(ed, 0, "Macro terminated by ringing the bell");
  }
  pollAbort(ed);
  ed.input.queue.clear();
  ed.input.abortFlag = false;
  bell(ed, 1);
}

void setMouseSetting(Editor& ed, uint32_t value) {
  InputState& in = ed.input;
  in.mouse = value;
  bool swap = value & 0x20;
  in.buttonMap = {};
  in.buttonMap[1] = swap ? 3 : 1;
  in.buttonMap[2] = swap ? 1 : 3;
  in.buttonMap[4] = (value & 0x0f) > 2 ? 2 : in.buttonMap[2];
  syncMouse(ed);
}

void setCursorBlink(Editor& ed, uint32_t value) {
  ed.input.cursorBlink = value;
  timer_disarm(ed, TIMER_BLINK);
  ed.platform.setCursorStyle(value != 0);
}

int32_t mouseColumn(const Editor& ed) { return ed.input.mouseX; }
int32_t mouseRow(const Editor& ed) { return ed.input.mouseY; }

}  // namespace jo
