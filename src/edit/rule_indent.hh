// Indenting a line by the tokens of an indentation-rule table: the line's
// own first token and the tokens of the lines above it decide its column.
#pragma once

#include <cstdint>

namespace jo {

struct Editor;

// Whether the current buffer indents by a rule table that is not C-style.
bool hasTokenRules(const Editor& ed);
// The number of the rule table in force at the dot: the buffer's own or the
// one its selector names in the lines above.
uint8_t ruleTableAtDot(const Editor& ed);
// Indents the dot's line; the dot keeps its place in the text. With onlyOwn
// only a line that starts with a token placing it moves: the rest keep the
// block level the user gave them. 1, or 0 when the buffer has no token rules.
int ruleIndentLine(Editor& ed, bool onlyOwn = false);

}  // namespace jo
