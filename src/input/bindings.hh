// Key bindings: the global, buffer-local and message-line tables.
#pragma once

#include <cstdint>
#include <vector>

#include "input/key_code.hh"

namespace jo {

struct Editor;
struct Buffer;

inline constexpr uint32_t kBindingHasArg = 0x80000000u;

struct KeyBinding {
  KeyCode key;
  int32_t command = -1;
  uint32_t arg = 0;  // 0: none; else kBindingHasArg + argument
};

struct BindingTables {
  std::vector<KeyBinding> global;
  std::vector<KeyBinding> messageLine;
};

// The binding a key has in the current buffer, else globally; null when unbound.
const KeyBinding* lookupBinding(const Editor& ed, KeyCode k);
const KeyBinding* findBinding(const std::vector<KeyBinding>& table, KeyCode k);
// Binds (or rebinds) k in the table; keeps the prefix table in step.
void bindKey(Editor& ed, std::vector<KeyBinding>& table, KeyCode k, int command, uint32_t arg = 0);
void installDefaultBindings(Editor& ed);

}  // namespace jo
