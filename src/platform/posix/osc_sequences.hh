// The operating-system commands the terminal layer sends: the clipboard
// (OSC 52) and the window title (OSC 0), with the editor's bytes made safe
// and readable for the terminal.
#pragma once

#include <string>
#include <string_view>

namespace jo {

// The editor's bytes as UTF-8: valid sequences of UTF-8 text as they are,
// every other byte as the screen draws it. Control bytes stay as they are.
std::string editorTextAsUtf8(std::string_view bytes, bool utf8Text);
// The clipboard sequence for UTF-8 text; empty when it is too long.
// Under tmux the same sequence is also wrapped for tmux's passthrough, so
// that it reaches the outer terminal with either tmux setting.
std::string clipboardSequence(std::string_view utf8, bool underTmux);
// The title sequence: control characters (C0 and C1) become spaces, so a
// buffer name can never end the sequence or start another one; on an 8-bit
// terminal the text goes as the screen draws it.
std::string titleSequence(std::string_view bytes, bool utf8Text, bool utf8Terminal);
std::string base64(std::string_view bytes);

// The title stack of xterm's window operations: the title found at start is
// saved before the first one is set and put back on the way out.
inline constexpr std::string_view kTitleSave = "\x1b[22;0t";
inline constexpr std::string_view kTitleRestore = "\x1b[23;0t";

}  // namespace jo
