// The consistency check of a buffer and every position on it.
#pragma once

#include <string>

namespace jo {

struct Editor;
struct Buffer;

// The buffer's own check, then every window on it: dot and mark lines in
// the ring, their numbers those of their lines, offsets inside the lines,
// top line numbers not below zero. Empty when all holds, else what is wrong.
std::string checkPositions(Editor& ed, const Buffer& bp);

}  // namespace jo
