// Matching fences: brackets that nest, quotes, comment delimiters and
// preprocessor conditionals, walking the buffer over what is not code.
#pragma once

#include <cstdint>

namespace jo {

struct Editor;
struct Buffer;
struct Line;

struct FencePos {
  Line* line;
  int32_t no;
  int off;
};

// Moves p to the fence matching the one at p: 1 found, 0 none or a
// mismatched bracket, -1 a broken string or too deep ("[Too many nested fences]").
int matchFenceAt(Editor& ed, Buffer& bp, FencePos& p, int n);

}  // namespace jo
