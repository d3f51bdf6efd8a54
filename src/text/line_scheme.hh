// The buffer's table of line schemes: lines name a slot, not a scheme.
#pragma once

#include <cstdint>

namespace jo {

struct Buffer;

// The slot holding scheme value v, taking the next one (after 15 comes 1,
// reusing it) when no filled slot holds it.
int lineSchemeSlot(Buffer& bp, uint16_t v);

}  // namespace jo
