// What a screen cell shows: one byte of 8-bit text, or a Unicode character
// (with the marks that join it) from a UTF-8 buffer. A wide character takes
// two cells: its glyph in the first, kGlyphWideTail in the second.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace jo {

inline constexpr uint32_t kGlyphUnicode = 0x80000000u;   // low 21 bits: the code point
inline constexpr uint32_t kGlyphCluster = 0x40000000u;   // low 24 bits: a cluster's number
inline constexpr uint32_t kGlyphWide = 0x20000000u;      // the character takes this cell and the next
inline constexpr uint32_t kGlyphWideTail = 0x10000000u;  // the right half of a wide character
inline constexpr uint32_t kGlyphValueMask = 0x00ffffffu;

inline bool isByteGlyph(uint32_t g) { return g < 0x100; }
// The glyph of a character with its marks, given as its UTF-8 bytes.
uint32_t clusterGlyph(std::string_view utf8, bool wide);
// Appends code point u as UTF-8.
void appendUtf8(std::string& out, uint32_t u);
// Appends what a cell shows: the byte of a byte glyph, the UTF-8 bytes of
// a Unicode or cluster glyph, nothing for a wide character's tail.
void appendGlyphText(std::string& out, uint32_t g);

}  // namespace jo
