// Running a dialog until an item is chosen or the dialog is left.
#pragma once

namespace jo {
struct Editor;
// Opens dialog identity (on item startItem when not 0) and drives it; the
// result is the chosen item's, -1 when left, 0 when it could not open.
int osdRun(Editor& ed, int identity, int startItem, int f, int n);
// osd -2/-3/-4 from a command run by a dialog: lay out and draw again.
void osdRedrawOpen(Editor& ed, int n);
}  // namespace jo
