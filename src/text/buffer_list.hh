// The buffer list: finding, making and linking buffers.
#pragma once

#include <string_view>

namespace jo {

struct Editor;
struct Buffer;
struct Window;

inline constexpr unsigned BFND_CREATE = 0x01;
inline constexpr unsigned BFND_BINARY = 0x02;
inline constexpr unsigned BFND_CRYPT = 0x04;
inline constexpr unsigned BFND_RBIN = 0x08;
inline constexpr unsigned BFND_NO_HOOK = 0x10;
inline constexpr unsigned BFND_UNIQUE = 0x20;
inline constexpr unsigned BFND_RESET = 0x40;

// Makes a buffer with the defaults and links it into the sorted list.
Buffer* newBuffer(Editor& ed, std::string_view name);
Buffer* findBuffer(Editor& ed, std::string_view name, unsigned flags);
// Puts a window on a buffer, taking the buffer's saved positions when it is
// the buffer's first window.
void attachWindow(Editor& ed, Window& wp, Buffer& bp);

}  // namespace jo
