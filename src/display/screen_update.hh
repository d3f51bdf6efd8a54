// The screen update: reframe windows and draw what their flags name.
#pragma once

namespace jo {

struct Editor;
struct Window;

// The main loop's update entry. Does nothing without a screen, or (unless
// forced) while keys wait or a macro runs.
void updateScreen(Editor& ed, bool force);
// screen-update with n: 1 redraws everything, 2 what is flagged.
void redrawFrame(Editor& ed, int n);
// The display column of offset off in the dot line of a window.
int displayColumn(const Editor& ed, const Window& wp, int off);

}  // namespace jo
