// Writing straight into the virtual screen (screen-poke), and the cursor's
// visibility counter (show-cursor).
#include <algorithm>
#include <string>
#include <vector>

#include "core/argument_source.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "core/message_writer.hh"
#include "display/display_state.hh"
#include "display/screen_update.hh"
#include "platform/platform.hh"

namespace jo {

// Writes text at row, col; schemeText (with perChar) gives one scheme number
// per character, else scheme is the one number for all.
void poke(Editor& ed, unsigned flags, int row, int col, int scheme, std::string_view schemeText, bool perChar,
          std::string_view text) {
  Frame* fr = ed.curFrame;
  // A negative column is let through and clipped further down; lastRow, the message line, may be
  // written too.
  if (!fr || row < 0 || row > fr->lastRow || col >= fr->width) return;
  const int variant = (flags >> 4) & 7;
  const int count = static_cast<int>(ed.display.schemes.size());
  std::vector<uint16_t> per;
  if (perChar) {
    for (size_t i = 0; i < schemeText.size(); ++i) {
      int v = static_cast<unsigned char>(schemeText[i]);
      // The pair 0x1c 0x01 stands for scheme number 0 and yields one entry.
      if (v == 0x1c && i + 1 < schemeText.size() && schemeText[i + 1] == 0x01) v = 0, ++i;
      per.push_back(static_cast<uint16_t>((v < count ? v : 0) * 8 + variant));
    }
  }
  const uint16_t one = static_cast<uint16_t>((scheme >= 0 && scheme < count ? scheme : 0) * 8 + variant);
  std::vector<uint8_t> chars;
  std::vector<uint16_t> schemes;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    chars.push_back((c >= 0x20 && c <= 0x7e) || c >= 0xa0 ? c : '.');
    // When the scheme text is shorter than the text, its last scheme goes on; an empty one falls
    // back to scheme 0 in the chosen variant.
    schemes.push_back(perChar ? (i < per.size() ? per[i] : per.empty() ? one : per.back()) : one);
  }
  int start = 0;
  if (col < 0) {
    // At column -3 the first three characters are dropped and the fourth lands in column 0.
    start = -col;
    col = 0;
  }
  int n = static_cast<int>(chars.size()) - start;
  n = std::min(n, fr->width - col);
  if (n <= 0) return;
  // Unless bit 0 is set, the rectangle grows to enclose the pokes made since the last update, and
  // restorePokeArea repaints it in the next one. A poke with bit 0 set isn't recorded for that.
  if (!(flags & 0x01)) {
    FrameView& v = fr->view;
    int right = col + n - 1;
    if (!v.pokeSet) {
      v.pokeSet = true;
      v.pokeTop = v.pokeBottom = row;
      v.pokeLeft = col;
      v.pokeRight = right;
    } else {
      v.pokeTop = std::min(v.pokeTop, row);
      v.pokeBottom = std::max(v.pokeBottom, row);
      v.pokeLeft = std::min(v.pokeLeft, col);
      v.pokeRight = std::max(v.pokeRight, right);
    }
  }
  // The cells go out at once, without waiting for an update; the cursor is put back before the
  // flush.
  putScreenCells(ed, row, col, chars.data() + start, schemes.data() + start, n);
  placeCursor(ed);
  ed.platform.flush();
}

namespace cmd {

int screenPoke(Editor& ed, int f, int n) {
  if (!f) n = 0;
  std::string row, col, scheme, text;
  if (fetchArgument(ed, "row", 0, row, 1024) < 0 || fetchArgument(ed, "col", 0, col, 1024) < 0 ||
      fetchArgument(ed, "scheme", 0, scheme, 1024) < 0 || fetchArgument(ed, "string", 0, text, 1024) < 0)
    return 0;
  // Bit 2 makes the scheme argument a string with a scheme per character instead of one number.
  const bool perChar = n & 0x04;
  poke(ed, static_cast<unsigned>(n), static_cast<int>(parseMacroInt(row)), static_cast<int>(parseMacroInt(col)),
       perChar ? 0 : static_cast<int>(parseMacroInt(scheme)), scheme, perChar, text);
  return 1;
}

// The cursor shows while the counter is 0 or more, so two calls with -1 need +2 to bring it back.
// No argument resets it to 0. The terminal is told only when the counter crosses that border.
int showCursor(Editor& ed, int f, int n) {
  DisplayState& ds = ed.display;
  const bool before = ds.cursorVisibility >= 0;
  ds.cursorVisibility = f ? ds.cursorVisibility + n : 0;
  if (before != (ds.cursorVisibility >= 0) && ds.screenReady && !ed.start.piped) {
    placeCursor(ed);
    ed.platform.flush();
  }
  return 1;
}

}  // namespace cmd
}  // namespace jo
