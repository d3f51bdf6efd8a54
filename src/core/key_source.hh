// What a command asks of the key reader: the next key, the abort key while
// it works, the bell. The key reader implements them.
#pragma once

#include <cstdint>

#include "platform/key_code.hh"

namespace jo {

struct Editor;

// The next key after translation, waiting as long as needed. When the input
// source is exhausted (a test terminal with no keys left) the abort key comes
// back, so nothing waits for ever.
KeyCode get_key(Editor& ed);
// get_key with keyboard-macro playback and recording.
KeyCode get_key_recorded(Editor& ed);
// Waits until a key can be read, leaving it to be read; a playing keyboard
// macro has its next key ready, so nothing waits for the keyboard.
void awaitKey(Editor& ed);
// Waits up to ms milliseconds for one event: a key is queued, a hangup taken.
void waitKeyFor(Editor& ed, int ms);
// True when a key can be read without waiting.
bool keyWaiting(Editor& ed);
// Puts a key back in front of the queue.
void ungetKey(Editor& ed, KeyCode k);
// Polls the terminal once; true when the abort key was seen (it stays queued).
bool pollAbort(Editor& ed);
// For a command that repeats its work n times: polls the terminal on every
// 1024th repetition (done counts them); true when the abort key came.
bool repeatAborted(Editor& ed, int64_t done);

// Where the last mouse key happened: the screen column and row.
int32_t mouseColumn(const Editor& ed);
int32_t mouseRow(const Editor& ed);

// kind 0 shows "[BELL]"; kind 1 sounds the terminal bell unless quiet mode
// is on. A binding of the bell key runs instead of either.
void bell(Editor& ed, int kind);
// What every error with the bell does: stop a playing keyboard macro, drop
// the queued keys, ring.
void bell_abort(Editor& ed);

}  // namespace jo
