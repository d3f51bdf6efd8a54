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

// Walks back from p over code (C-aware under C-style rules) to the innermost
// bracket left open before it, looking at most maxLines lines up: 1 with p
// on it, 0 when there is none.
int findOpenBracket(Editor& ed, Buffer& bp, FencePos& p, int maxLines);
// Whether p lies inside a block comment; start gets the comment's "/" then.
bool insideComment(Buffer& bp, const FencePos& p, FencePos& start, int maxLines);

}  // namespace jo
