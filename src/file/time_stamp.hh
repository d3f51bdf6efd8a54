// Time stamps: a buffer in time mode has the first stamp near its top
// brought up to date whenever it is written to its file.
#pragma once

namespace jo {

struct Editor;
struct Buffer;

void stampBuffer(Editor& ed, Buffer& bp);

}  // namespace jo
