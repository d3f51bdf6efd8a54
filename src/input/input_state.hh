// The key reader's state: the input queue and what it waits for.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "input/key_code.hh"

namespace jo {

struct InputState {
  static constexpr size_t kQueueSize = 128;
  std::deque<KeyCode> queue;  // keys waiting to be read
  std::string pendingPaste;   // pasted text not yet taken
  int32_t mouseX = 0, mouseY = 0;
};

}  // namespace jo
