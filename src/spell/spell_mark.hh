// Marking unknown words on screen: a buffer whose :spell-mark holds a scheme
// number shows the words the dictionaries do not know in that scheme.
#pragma once

#include <cstdint>
#include <vector>

namespace jo {

struct Buffer;
struct Editor;
struct Line;
struct HlRun;

// The scheme value of the buffer's unknown words; -1 when it marks none or
// the dictionaries are not loaded yet.
int spellMarkScheme(Editor& ed, const Buffer& bp);
// Redraws the windows that mark unknown words: what is unknown changed.
void redrawSpellMarks(Editor& ed);
// Splits the line's runs so that its unknown words that start before
// offset upto take scheme.
void markUnknownWords(Editor& ed, const Line* lp, int upto, uint16_t scheme, std::vector<HlRun>& runs);

}  // namespace jo
