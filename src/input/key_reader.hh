// Reading keys: the input queue, translation, and command keys with prefixes.
#pragma once

#include "input/key_code.hh"

namespace jo {

struct Editor;

// The next key after translation, waiting as long as needed. When the input
// source is exhausted (a test terminal with no keys left) the abort key comes
// back, so nothing waits for ever.
KeyCode get_key(Editor& ed);
// A command key: a prefix key and the key after it folded into one code.
KeyCode read_command_key(Editor& ed);
// True when a key can be read without waiting.
bool keyWaiting(Editor& ed);
// Puts a key back in front of the queue.
void ungetKey(Editor& ed, KeyCode k);
// Polls the terminal once; true when the abort key was seen (it is dropped).
bool pollAbort(Editor& ed);
// Throws away every queued key.
void flushInput(Editor& ed);

}  // namespace jo
