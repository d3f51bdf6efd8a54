// The message line itself: prompts drawn on it, its row, the bell and tags.
// The writer every command uses is core/message_writer.hh.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

#include "core/message_writer.hh"

namespace jo {

struct Editor;

// Waits $pause-time milliseconds, or until a key arrives (kept for reading).
void waitPause(Editor& ed);

// Shows a prompt line: the text, the cursor at column col, the prompt active.
void mlShowPrompt(Editor& ed, std::string_view text, int col);
// The prompt has ended; the line keeps its text.
void mlEndPrompt(Editor& ed);
// Draws the message-line row from the message text (force: every cell).
void renderMessageLine(Editor& ed, bool force);
// Rings the bell (abort: bell_abort, dropping type-ahead); quiet mode's
// "[BELL]" shows at the right end of the message line until it is erased.
void mlRing(Editor& ed, bool abort);
inline constexpr const char* kBellTag = "[BELL]";
// Writes text at the right end of the message line in the inverted global
// scheme ("<ANY KEY>", "[BELL]").
void mlShowTag(Editor& ed, std::string_view tag);

}  // namespace jo
