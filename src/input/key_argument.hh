// The key argument of a command: typed as a key sequence, or given as a key
// string on a macro line.
#pragma once

#include <string_view>

#include "platform/key_code.hh"

namespace jo {

struct Editor;

inline constexpr unsigned KEYARG_SINGLE = 0x01;  // a single key, prefixes not combined

// Shows prompt (unless a macro supplies the argument) and returns the key;
// 0 for an invalid key string or an aborted argument.
KeyCode read_key_argument(Editor& ed, std::string_view prompt, unsigned flags);

}  // namespace jo
