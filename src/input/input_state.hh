// The key reader's state: the input queue, the translation table, the
// keyboard macro being recorded or played, the timers and the mouse.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "input/key_queue.hh"
#include "platform/key_code.hh"
#include "platform/platform.hh"

namespace jo {

struct Editor;
struct KeyBinding;

enum class MouseReporting : uint8_t;

// One node of the translation tree; the root has no key.
struct TranslateNode {
  KeyCode key;
  uint16_t output = 0;  // 0: none; kTranslateDiscard: drop the matched keys
  int32_t waitMs = 0;
  std::vector<std::unique_ptr<TranslateNode>> children;
};
inline constexpr uint16_t kTranslateDiscard = 0xffff;
inline constexpr int32_t kTranslateDefaultWait = 250;

inline constexpr int TIMER_AUTOSAVE = 0;
inline constexpr int TIMER_PAUSE = 1;
inline constexpr int TIMER_BLINK = 2;
inline constexpr int TIMER_CALLBACK = 3;
inline constexpr int TIMER_IDLE = 4;
inline constexpr int TIMER_MOUSE = 5;
inline constexpr int kTimerCount = 6;
inline constexpr uint8_t TIMER_ARMED = 0x01;
inline constexpr uint8_t TIMER_EXPIRED = 0x02;

struct Timers {
  std::array<uint8_t, kTimerCount> flags{};
  std::array<int64_t, kTimerCount> due{};
  std::vector<int> order;  // armed slots by due time
};

// The keyboard macro: at most 1020 bytes of escaped keys.
inline constexpr size_t kKbdMacroMax = 1020;

// A dialog's entry field handed to the next prompt, which is then edited in
// the field instead of on the message line: what the field shows and where
// the cursor is in it.
struct EntryEdit {
  bool wanted = false;  // the next prompt takes the field
  bool active = false;  // a prompt is editing it
  std::string shown;
  int cursor = 0;
};

struct InputState {
  KeyQueue queue;
  bool abortFlag = false;

  TranslateNode translate;

  std::string kbdText;  // the last recorded macro
  // What is being played: the recorded macro or an execute-string text.
  std::string playText;
  size_t playPos = 0;
  int playRepeat = 0;   // plays left, counting the current one
  int kbdPlayKeys = 0;  // keys played, for the abort poll every 100th
  size_t kbdCommandStart = 0;  // recorded bytes before the command key now running

  Timers timers;
  // Macro callbacks by command identifier: due time (ms).
  std::map<int, int64_t> callbackDue;

  // Idle events: 0 none; 1 idle-time armed; 4 idle-drop pending.
  int idleState = 0;
  bool idleEntered = false;

  // Settings ($idle-time, $delay-time, $repeat-time, $cursor-blink, $mouse).
  int32_t idleTime = 1000;
  int32_t delayTime = 500;
  int32_t repeatTime = 25;
  uint32_t cursorBlink = 0;
  uint32_t mouse = 0x13;
  std::array<uint8_t, 8> buttonMap{0, 1, 3, 0, 2, 0, 0, 0};
  uint8_t buttonsHeld = 0;
  uint16_t mouseModifiers = 0;
  int32_t mouseX = 0, mouseY = 0;
  bool mouseLastEvent = false;
  int mouseReporting = -1;  // what the terminal was last told (-1: nothing yet)

  // Pasted text a prompt has not taken yet (takePaste).
  std::string pendingPaste;
  EntryEdit entry;
  // Set by the message-line editor while it reads: its bindings come first.
  bool messageLineReading = false;
  // Serves running children from the wait for keys (their output, their
  // end); true while any runs. Set by the first one started.
  bool (*serviceChildren)(Editor&) = nullptr;

  KeyCode lastCommandKey;

  // $term-clipboard: -1 on when the terminal takes clipboard text or runs
  // under tmux or ssh, 0 off, 1 on; and the kill-ring change last sent.
  int termClipboard = -1;
  uint64_t killsSent = 0;
  // $term-title, and the title last set (empty: the terminal's own).
  bool termTitle = true;
  std::string titleSet;

  // Typed text that was refused while keys typed before it were still queued.
  std::optional<InputEvent> heldRefusal;

  // The signal the editor is ending on (0: none). From then on nothing
  // polls the terminal or rings the bell.
  int hangupSignal = 0;

  // Menu clicks and hot keys belong to the open menu, which sits above key
  // dispatch; the program wires them in (null: the build has no menus).
  const KeyBinding* (*menuClick)(const Editor&, KeyCode) = nullptr;
  const KeyBinding* (*menuHotKey)(const Editor&, KeyCode) = nullptr;
};

}  // namespace jo
