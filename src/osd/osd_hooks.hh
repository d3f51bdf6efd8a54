// Commands a dialog runs by itself while open: the open commands of its
// panes, the check items' state refresh and the resize command.
#pragma once

#include <cstddef>
#include <vector>

namespace jo {
struct Editor;
// Runs the open command of every dialog shown as a pane inside dialog
// identity, depth first; the first failing result, else 1.
int runPaneOpenCommands(Editor& ed, int identity);
// Asks each check item of the open dialogs for its state: its command runs
// with the argument 0 (and $result set to its text) and may redefine it.
void refreshCheckItems(Editor& ed);
// Runs the resize command of each open dialog (from base up) whose size
// changed since it was last drawn; true when one ran.
bool runResizeCommands(Editor& ed, size_t base);
}  // namespace jo
