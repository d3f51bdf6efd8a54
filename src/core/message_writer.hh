// The message writer every command reports through; the display draws it.
#pragma once

#include <string>
#include <string_view>

namespace jo {

struct Editor;

inline constexpr unsigned ML_CURSOR = 0x001;    // leave the cursor on the message line
inline constexpr unsigned ML_LITERAL = 0x002;   // no formatting
inline constexpr unsigned ML_ERROR = 0x004;     // bell, error result
inline constexpr unsigned ML_PAUSE = 0x008;     // pause $pause-time
inline constexpr unsigned ML_ANYKEY = 0x010;    // wait for a key
inline constexpr unsigned ML_NOTMACRO = 0x020;  // suppressed while a macro runs
inline constexpr unsigned ML_MACRO_ANYKEY = 0x040;
inline constexpr unsigned ML_KEEP_COLUMN = 0x080;
inline constexpr unsigned ML_FORCE_ERASE = 0x100;  // ml_erase: erase even an interrupted prompt
inline constexpr unsigned ML_STDOUT = 0x200;
inline constexpr unsigned ML_STDERR = 0x400;
// Not a writer flag of its own: the error result becomes -1 (abort).
inline constexpr unsigned ML_ABORT = 0x10000 | ML_ERROR;

// Writes a message; returns 1, or 0 with ML_ERROR, or -1 with ML_ABORT.
// Formats: %d %D %o %x %c %s, %% and any other %x give x.
int mlWrite(Editor& ed, unsigned flags, const char* fmt, ...);
int ml_write(Editor& ed, unsigned flags, const char* fmt, ...);
// The same for a ready-made text (no formatting).
int mlWriteText(Editor& ed, unsigned flags, std::string_view text);
// Erases the message line, or brings back a prompt a message interrupted.
void mlErase(Editor& ed, unsigned flags);
inline void ml_erase(Editor& ed, unsigned flags) { mlErase(ed, flags); }

// Formats as mlWrite does (without the frame-width rules).
std::string mlFormat(const char* fmt, ...);

}  // namespace jo
