// Text-store state shared by all buffers: the kill ring and the undo bookkeeping.
#pragma once

namespace jo {

struct TextState {};

}  // namespace jo
