// Electric typing under an electric C-style indentation table: a "#" or a
// "}" typed as the first thing on its line moves the line.
#pragma once

namespace jo {

struct Editor;

// Replaces the dot line's leading blanks by col columns (tabs first unless
// tab mode), recorded for undo; the dot keeps its place in the text.
void setLineIndent(Editor& ed, int col);
// Runs after character c was inserted at the dot.
void electricTyped(Editor& ed, int c);

}  // namespace jo
