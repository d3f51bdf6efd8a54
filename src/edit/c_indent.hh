// Indenting a line of C-like code by the parameters of a C-style
// indentation table.
#pragma once

namespace jo {

struct Editor;

// Whether the current buffer's indentation rules are C-style.
bool hasCStyleRules(const Editor& ed);
// Indents the dot's line; the dot keeps its place in the text. 1, or 0 when
// the line could not be changed.
int cIndentLine(Editor& ed);

}  // namespace jo
