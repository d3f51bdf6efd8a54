// Where characters begin in UTF-8 text read from its start: a byte inside
// a valid multi-byte sequence is no start; any other byte is one.
#pragma once

namespace jo {

// The start of the character that holds offset i of text[0..n): i itself
// unless i lies inside a valid sequence that begins before it.
int utf8CharacterStart(const unsigned char* text, int n, int i);

}  // namespace jo
