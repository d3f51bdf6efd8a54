// Reading keys: the input queue, translation, keyboard-macro playback and
// recording, command keys with prefixes, and the bell.
#pragma once

#include <string>
#include <string_view>

#include "core/key_source.hh"
#include "platform/key_code.hh"

namespace jo {

struct Editor;
struct InputEvent;

// read_command_key flags.
inline constexpr unsigned RCK_QUIET = 0x01;      // show nothing
inline constexpr unsigned RCK_NO_PREFIX = 0x02;  // do not combine prefix keys
inline constexpr unsigned RCK_REMEMBER = 0x04;   // keep as the last command key

// What a reader gets when a paste arrived outside the main loop's wait (in a
// prompt): the text is waiting in takePaste. At top level a paste goes
// straight into the current buffer and no key is delivered.
inline constexpr KeyCode kPasteKey{0x800};

// Appends a key to the queue (the abort key also sets the abort flag); a
// full queue drops it with the terminal bell.
void queue_key(Editor& ed, KeyCode k);
// A command key: a prefix key and the key after it folded into one code.
KeyCode read_command_key(Editor& ed, bool showArg = false, int arg = 0, unsigned flags = 0);
// Throws away every queued key.
void flushInput(Editor& ed);
// What the key reader does with an event that a wait outside it received
// (keys queued, a hangup served).
void takeInputEvent(Editor& ed, InputEvent& ev);
// The text of a paste a prompt should insert; empty when none.
std::string takePaste(Editor& ed);

// Starts playing keys (escaped as keyboard macros are) n times.
void playKeys(Editor& ed, std::string_view escaped, int n);
// True while the keys being played are not used up; at their end playback
// stops here, so that nothing reads the keyboard in their place.
bool keysToPlay(Editor& ed);
// The keyboard-macro encoding of one key, and its reading back (false at the end).
void appendEscapedKey(std::string& out, KeyCode k);
bool readEscapedKey(std::string_view text, size_t& pos, KeyCode& k);

// $recent-keys, and the write of "" that empties it.
std::string recentKeys(const Editor& ed);
void clearRecentKeys(Editor& ed);

// Applies $mouse: rebuilds the button map.
void setMouseSetting(Editor& ed, uint32_t value);
// Applies $cursor-blink: the terminal's cursor blinks while it is not 0.
void setCursorBlink(Editor& ed, uint32_t value);

}  // namespace jo
