// Kills and copies on the system clipboard, through the terminal.
#pragma once

namespace jo {

struct Editor;

// Whether kills go to the clipboard: $term-clipboard, or when it follows
// the terminal, whether the terminal said it takes them or the editor runs
// under tmux or over ssh.
bool clipboardOn(Editor& ed);
// Sends the newest kill-ring entry when a command changed it since.
void sendKillToClipboard(Editor& ed);
// Writing $term-clipboard: 0 off, 1 on, anything else follows the terminal.
int setTermClipboard(Editor& ed, int value);

}  // namespace jo
