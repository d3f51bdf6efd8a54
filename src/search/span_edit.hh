// Replacing a span of buffer text (line ends included) with new text.
#pragma once

#include <string_view>

#include "core/window.hh"

namespace jo {

struct Editor;

// Replaces [start, end) of the current buffer with text ("\n" splits lines),
// fixing every window's dot and mark, the anchors and the line count. The
// current window's dot ends after the new text. 1, or 0 after a report.
// TODO(text): use deleteText/insertText
int searchReplaceSpan(Editor& ed, Position start, Position end, std::string_view text);

}  // namespace jo
