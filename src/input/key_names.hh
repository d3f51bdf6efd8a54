// Key names and key strings, both ways.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/prefix_keys.hh"
#include "platform/key_code.hh"

namespace jo {

inline constexpr int kKeyNameCount = 92;  // index 0 is the empty name
extern const std::array<std::string_view, kKeyNameCount> kKeyNames;

// Reads one key at pos, leaving pos on the character that ended it; 0 when invalid.
KeyCode parse_key(std::string_view text, size_t& pos);
// A whole key string as one code (0 when invalid); singleKey: prefixes not combined.
KeyCode parse_key_string(const PrefixKeys& prefixes, std::string_view text, bool singleKey = false);
// The name of one key, prefix bits ignored.
std::string key_name(KeyCode k);
// The full key string, prefix key included.
std::string key_string(const PrefixKeys& prefixes, KeyCode k);
// Index of a special-key name, or -1.
int findKeyName(std::string_view name);
// A key the editor makes itself (timers, redraw, x-command...) or the mouse
// sends, which no one types on a terminal's keyboard.
bool isMadeKey(KeyCode k);

}  // namespace jo
