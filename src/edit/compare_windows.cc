// compare-windows: advance the frame's windows while their texts agree.
#include <vector>

#include "core/commands.hh"
#include "core/dot_motion.hh"
#include "core/editor.hh"
#include "core/frame.hh"
#include "display/message_line.hh"

namespace jo {
namespace {

// Steps the dots of the current frame's windows forward together until their texts differ or a
// window cannot move on. Windows with this flag are left out. A nonzero argument lets runs of
// white space match whatever their length.
constexpr uint16_t kWindowNotCompared = 0x0008;

bool isWhite(int c) { return c == 0 || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' '; }

}  // namespace

int cmd::compareWindows(Editor& ed, int, int n) {
  std::vector<Window*> wins;
  for (Window* w = ed.curFrame->windows; w; w = w->next)
    if (!(w->flags & kWindowNotCompared)) wins.push_back(w);
  if (wins.size() < 2) return mlWrite(ed, ML_ABORT, "[Not enough windows to compare]");
  for (Window* w : wins) w->updateFlags |= UPD_MOVE;
  for (;;) {
    int c = charAtDot(*wins[0]);
    if (n != 0 && isWhite(c)) c = ' ';
    for (size_t i = 1; i < wins.size(); ++i) {
      int d = charAtDot(*wins[i]);
      if (d != c && !(n != 0 && c == ' ' && isWhite(d))) return 0;
    }
    int first = 0;
    // The comparison above finishes before any dot moves, so a mismatch leaves the dots on the
    // characters that differ.
    for (size_t i = 0; i < wins.size(); ++i) {
      Window& w = *wins[i];
      int moved = moveForward(w, 1);
      if (n != 0 && c == ' ')
        while (moved && isWhite(charAtDot(w))) moved = moveForward(w, 1);
      if (i == 0)
        first = moved;
      else if (moved != first)
        return 0;
    }
    // Zero here means that no window could move further: the texts ended together.
    if (!first) return 1;
  }
}

}  // namespace jo
