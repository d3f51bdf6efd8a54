// Running a dialog until an item is chosen or the dialog is left.
#pragma once

namespace jo {
struct Editor;
// Opens dialog identity (on item startItem when not 0) and drives it; the
// result is the chosen item's, -1 when left, 0 when it could not open.
int osdRun(Editor& ed, int identity, int startItem, int f, int n);
// osd -2/-3/-4 from a command run by a dialog: lay out and draw again; -4
// also hands the keys back to the dialog its control command runs, and is
// the result of the item chosen there (-1 when the dialog is left).
int osdRedrawOpen(Editor& ed, int f, int n);
}  // namespace jo
