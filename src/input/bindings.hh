// Key bindings: the global table (sorted, at most 383 entries), the
// buffer-local tables and the message-line table (unsorted, with free slots).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/command_id.hh"
#include "platform/key_code.hh"
#include "platform/key_code.hh"

namespace jo {

struct Editor;
struct Buffer;

inline constexpr uint32_t kBindingHasArg = 0x80000000u;
// A binding's argument a is stored as 0x80000000 + a, so a negative argument
// clears the top bit: "has an argument" is any stored value but 0.
inline constexpr bool bindingHasArg(uint32_t stored) { return stored != 0; }
inline constexpr int32_t bindingArg(uint32_t stored) { return static_cast<int32_t>(stored - kBindingHasArg); }
inline constexpr int kGlobalBindingMax = 383;

struct KeyBinding {
  KeyCode key;  // 0: a free slot
  int32_t command = -1;
  uint32_t arg = 0;  // 0: none; else kBindingHasArg + argument
};

struct BindingTables {
  std::vector<KeyBinding> global;       // by ascending key code
  std::vector<KeyBinding> messageLine;  // unsorted, with free slots
};

// The binding a key has: the message-line table while it reads (else the
// current buffer's), then the global table, then the alt-as-esc and keyboard
// translation rules. Null when unbound.
const KeyBinding* lookupBinding(const Editor& ed, KeyCode k);
// The same as command index and stored argument; -1 and 0 when unbound.
int lookup_binding(const Editor& ed, KeyCode k, uint32_t& arg);
const KeyBinding* findGlobalBinding(const Editor& ed, KeyCode k);
// The binding of k in a table held as a vector (the global one), or null.
const KeyBinding* findBinding(const std::vector<KeyBinding>& table, KeyCode k);

// Binds (or rebinds) k in the global table; false when the table is full.
bool bindGlobal(Editor& ed, KeyCode k, int command, uint32_t arg = 0);
bool unbindGlobal(Editor& ed, KeyCode k);
// Local or message-line table: rebinds in place, else reuses the last free
// slot, else grows by one; false when memory runs out.
bool bindLocal(KeyBinding*& table, uint16_t& count, KeyCode k, int command, uint32_t arg = 0);
bool bindLocal(std::vector<KeyBinding>& table, KeyCode k, int command, uint32_t arg = 0);
// Frees a local table (with a buffer, or when emptied).
void freeLocalBindings(KeyBinding*& table, uint16_t& count);
// The global table as a vector (kept for callers that pass it).
void bindKey(Editor& ed, std::vector<KeyBinding>& table, KeyCode k, int command, uint32_t arg = 0);

void installDefaultBindings(Editor& ed);

// The commands whose key is one key kept in a prefix slot, never a sequence.
constexpr bool isSingleKeyCommand(CommandId c) {
  return c == CommandId::prefix || c == CommandId::universalArgument || c == CommandId::abortCommand;
}

// The binding commands' bodies for a table of another subsystem (a dialog's).
int bindKeyInTable(Editor& ed, const char* prompt, int f, int n, std::vector<KeyBinding>& table);
int unbindKeyInTable(Editor& ed, const char* kind, int n, std::vector<KeyBinding>& table);

// The command index for a name, or -1; unless quiet "[No such command "%s"]".
int find_command(Editor& ed, std::string_view name, bool quiet);

}  // namespace jo
