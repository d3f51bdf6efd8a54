// Electric typing under an electric C-style indentation table: a "#" or a
// "}" typed as the first thing on its line moves the line.
#pragma once

namespace jo {

struct Editor;

// Runs after character c was inserted at the dot.
void electricTyped(Editor& ed, int c);

}  // namespace jo
