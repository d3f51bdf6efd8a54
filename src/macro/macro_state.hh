// The macro interpreter's state.
#pragma once

namespace jo {

struct MacroState {};

}  // namespace jo
