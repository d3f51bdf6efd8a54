// The mode line: the % codes of $mode-line and its redraw mask.
#pragma once

#include <cstdint>
#include <string>

namespace jo {

struct Editor;
struct Window;

// The window's mode line, exactly as wide as the window's text.
std::string formatModeLine(Editor& ed, const Window& wp);
// The update flags that redraw a mode line of this format.
uint32_t modeLineMaskOf(const std::string& format);

}  // namespace jo
