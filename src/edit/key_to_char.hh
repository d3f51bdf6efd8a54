// The character a key stands for when it is taken literally.
#pragma once

#include "platform/key_code.hh"

namespace jo {

// A plain key is its own character; a few special keys have one; -1 for the rest.
int keyToChar(KeyCode k);

}  // namespace jo
