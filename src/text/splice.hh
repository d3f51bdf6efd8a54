// Whole lines entering or leaving a buffer at once: the file reader, file
// insertion, command output, lists the editor writes, narrowing.
#pragma once

#include <cstdint>
#include <string_view>

namespace jo {

struct Editor;
struct Buffer;
struct Line;
class LineRun;

inline constexpr unsigned SPLICE_UNDO = 0x01;  // an edit the user may undo

// Links the run into bp before line `before` (number beforeNo; the head line
// appends). Positions at or after it keep their lines; the run is left
// empty. Returns the number of lines spliced in.
int32_t spliceIn(Editor& ed, Buffer& bp, Line* before, int32_t beforeNo, LineRun& run, unsigned flags);
// Takes count lines from first (number firstNo) out of bp into run.
// Positions on them go to the start of the line after. Returns the number
// of lines taken.
int32_t spliceOut(Editor& ed, Buffer& bp, Line* first, int32_t firstNo, int32_t count, LineRun& run, unsigned flags);
// The buffer's whole text becomes text (the editor's lists, message
// buffers); every position goes to the start. False when memory ran out
// part way, with the lines made so far in the buffer.
bool setBufferText(Editor& ed, Buffer& bp, std::string_view text);

}  // namespace jo
