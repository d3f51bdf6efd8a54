// Indenting a line of C-like code by the parameters of a C-style
// indentation table.
#pragma once

#include <string>

namespace jo {

struct Editor;

// Whether the current buffer's indentation rules are C-style.
bool hasCStyleRules(const Editor& ed);
// Indents the dot's line; the dot keeps its place in the text. 1, or 0 when
// the line could not be changed. inComment, when given, tells whether the
// line lies inside a comment.
int cIndentLine(Editor& ed, bool* inComment = nullptr);
// The comment-continuation string of the buffer's C-style table.
const std::string* commentContinuation(const Editor& ed);

}  // namespace jo
