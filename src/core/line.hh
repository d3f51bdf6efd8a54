// The text line: one block holding the header, the characters, a NUL and
// spare room, linked into its buffer's ring.
#pragma once

#include <cstddef>
#include <cstdint>

namespace jo {

inline constexpr uint16_t LINE_CHANGED = 0x0001;
inline constexpr uint16_t LINE_ANCHOR_ALPHA = 0x0002;
inline constexpr uint16_t LINE_ANCHOR_NARROW = 0x0004;
inline constexpr uint16_t LINE_ANCHOR_OTHER = 0x0008;
inline constexpr uint16_t LINE_ANCHORS = 0x000e;
inline constexpr uint16_t LINE_NO_EOL = 0x0010;
inline constexpr uint16_t LINE_NARROW_MARKER = 0x0020;
inline constexpr uint16_t LINE_PROTECTED = 0x0040;
inline constexpr uint16_t LINE_USER_BITS = 0x0ff0;  // what $line-flags may write
inline constexpr uint16_t LINE_SCHEME_MASK = 0xf000;

inline constexpr int kMaxLineLength = 65520;

struct Line {
  Line* next;
  Line* prev;
  uint16_t length;
  uint16_t flags;
  uint8_t spare;  // unused bytes after the NUL, for growth in place

  char* text() { return reinterpret_cast<char*>(this) + kHeader; }
  const char* text() const { return reinterpret_cast<const char*>(this) + kHeader; }
  char at(int i) const { return text()[i]; }
  unsigned char uat(int i) const { return static_cast<unsigned char>(text()[i]); }
  int capacity() const { return length + spare; }  // characters that fit without realloc

  // The header is padded to 24 bytes on 64-bit hosts; the size rules below
  // keep spare in 0..7 (to size) or 12..19 (with room), and never above 255.
  static constexpr size_t kHeader = (sizeof(Line*) * 2 + 5 + 7) & ~size_t{7};
  static constexpr size_t blockSizeToFit(size_t n) { return (n + kHeader + 1 + 7) & ~size_t{7}; }
  static constexpr size_t blockSizeWithRoom(size_t n) { return (n + kHeader + 1 + 19) & ~size_t{7}; }
};

// Allocates a line of length n (text uninitialised but NUL-terminated), flags
// LINE_CHANGED; null when memory runs out or n is too long.
Line* lineAlloc(int n, bool withRoom);
// The same, made to size and carved from the line arena: for the many lines
// of a file being read, which would otherwise cost an allocation each. A
// line that must grow is moved out to one of its own.
Line* lineAllocPacked(int n);
// Frees either kind; an arena block goes back when its last line goes.
void lineFree(Line* lp);

inline constexpr size_t kLineArenaBlock = size_t{4} << 20;

struct LineArenaUse {
  int blocks = 0;
  int64_t lines = 0;
};
LineArenaUse lineArenaUse();
bool lineInArena(const Line* lp);
// A head line linked to itself.
Line* lineAllocHead();

}  // namespace jo
