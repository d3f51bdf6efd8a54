// The 256-entry output map: the editor's 8-bit text as Unicode for a UTF-8
// terminal, and typed Unicode back to the byte it stands for.
#pragma once

#include <cstdint>
#include <string>

#include "platform/glyph.hh"

namespace jo {

// The character drawn for byte b: one cell, never a control character.
uint32_t glyphOf(uint8_t b);
// The byte for a typed character, or -1 when the map cannot hold it.
int byteOfGlyph(uint32_t u);
// Appends b as the terminal should receive it (UTF-8, or the plain byte on
// an 8-bit terminal with the C1 range made safe).
void appendGlyph(std::string& out, uint8_t b, bool utf8);

}  // namespace jo
