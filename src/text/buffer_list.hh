// The buffer list: finding, making, clearing, deleting and showing buffers.
#pragma once

#include <string>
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

// The base name of the text followed by "<n>" with the first n unused
// (ignoring the buffer being renamed).
std::string uniqueBufferName(Editor& ed, std::string_view name, const Buffer* renamed = nullptr);
// Takes bp out of the list and links it back in name order (after a rename).
void relinkBuffer(Editor& ed, Buffer& bp);

bool bufferChanged(const Buffer& bp);
bool anyBufferChanged(Editor& ed);

// 1, or the refusal (0 or -1) of the "Discard changes" question.
int clearBuffer(Editor& ed, Buffer& bp);
int deleteBuffer(Editor& ed, Buffer& bp, bool quiet);
int unshowBuffer(Editor& ed, Buffer& bp, bool force);
Buffer* nextBufferToShow(Editor& ed, Buffer* skip);
int showBuffer(Editor& ed, Window& wp, Buffer& bp);
bool bufferExists(Editor& ed, const Buffer* bp);

// Runs a buffer hook with bp made current in the current window.
int runBufferHook(Editor& ed, Buffer& bp, int hook, int f, int n);

}  // namespace jo
