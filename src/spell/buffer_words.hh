// Words in the buffer as spelling sees them: letters and digits, with an
// apostrophe, hyphen or full stop inside only right after one of those.
#pragma once

#include <cstdint>
#include <string>

namespace jo {

struct Editor;
struct Line;

struct BufferWord {
  Line* line = nullptr;
  int32_t lineNo = 0;
  int start = 0, end = 0;
  std::string text;  // display form
  bool hasLetter = false;
};

// The word at or before the dot on its line; false when the line holds no
// word character up to the dot.
bool wordAtPoint(Editor& ed, BufferWord& w);
// Reads the word that starts at offset start of the line.
void readWordAt(Editor& ed, Line* lp, int32_t lineNo, int start, BufferWord& w);
// The start of the word the dot is in (the dot when it is in none).
int wordStartAtDot(Editor& ed);
// Shows the word as the region.
void showWordRegion(Editor& ed, const BufferWord& w);

bool isAlnum(Editor& ed, unsigned char c);
bool isPunct(Editor& ed, unsigned char c);

}  // namespace jo
