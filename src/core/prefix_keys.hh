// The prefix keys, the universal-argument key and the abort key, which
// commands compare what they read with.
#pragma once

#include <array>

#include "platform/key_code.hh"

namespace jo {

// Prefix slots 1..15 plus the universal-argument and abort keys.
struct PrefixKeys {
  std::array<KeyCode, 16> prefix{};  // index 0 unused
  KeyCode universalArgument = key::kCtrlU;
  KeyCode abort = key::kCtrlG;
  PrefixKeys() {
    prefix[1] = key::kEsc;
    prefix[2] = key::kCtrlX;
    prefix[3] = key::kCtrlH;
  }
};

}  // namespace jo
