// Frames: construction, the frame commands and resizing.
#include "display/frames.hh"

#include <algorithm>
#include <new>
#include <string>

#include "core/argument_source.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "core/loop.hh"
#include "core/message_writer.hh"
#include "core/system_bits.hh"
#include "display/colors.hh"
#include "display/display_state.hh"
#include "display/screen_update.hh"
#include "display/windows.hh"
#include "platform/platform.hh"
#include "text/buffer_list.hh"

namespace jo {
namespace {

// Builds, links, resizes and frees the frames of the editor, and holds the commands that drive
// this. A frame comes from frame_new without a window and off the list; frame_attach gives it its
// first window, and the caller links it into ed.frames. Frames that share a group number change
// size together, and switching between frames goes through frame_make_current. A frame made
// without a model takes the lowest group number from 0 to 254 that no listed frame uses, or 0 when
// all are taken.
uint8_t newGroup(const Editor& ed) {
  for (int g = 0; g < 255; ++g) {
    bool used = false;
    for (Frame* fp = ed.frames; fp; fp = fp->next) used = used || fp->view.group == g;
    if (!used) return static_cast<uint8_t>(g);
  }
  return 0;
}

// Walks the list as a ring, starting after from and wrapping to ed.frames, and gives nullptr once
// it is back at from. Bit 0x01 of n accepts a frame of the same group, bit 0x02 one of another
// group whose frameFlags bit 0x01 is clear. The walk ends only if from is on the list.
Frame* nextFrameFrom(Editor& ed, Frame* from, int n) {
  Frame* fp = from;
  for (;;) {
    fp = fp->next ? fp->next : ed.frames;
    if (fp == from) return nullptr;
    const bool same = fp->view.group == from->view.group;
    if ((n & 0x01) && same) return fp;
    if ((n & 0x02) && !same && !(fp->view.frameFlags & 0x01)) return fp;
  }
}

bool resizeFrames(Editor& ed, int rows, int width) {
  Frame* cur = ed.curFrame;
  rows = std::clamp(rows, kMinFrameRows, kMaxFrameRows);
  width = std::clamp(width, kMinFrameWidth, kMaxFrameWidth);
  // lastRow is the index of the bottom row, so 25 rows mean lastRow 24. Comparing after the clamp
  // matters: a 500-column terminal becomes 400 here and causes no work when the frame is already
  // that wide.
  if (rows == cur->lastRow + 1 && width == cur->width) return true;
  // Both are worked out before the loop, which overwrites the size of cur itself.
  const bool rowsChanged = rows != cur->lastRow + 1;
  const bool colsChanged = width != cur->width;
  for (Frame* fp = ed.frames; fp; fp = fp->next) {
    if (fp->view.group != cur->view.group) continue;
    fp->lastRow = static_cast<uint16_t>(rows - 1);
    fp->width = static_cast<uint16_t>(width);
    Frame* saved = ed.curFrame;
    // Each frame of the group is made current while it is laid out again, then the old current
    // frame is put back.
    ed.curFrame = fp;
    ensureScreen(ed, *fp);
    retile(ed, *fp, rowsChanged && colsChanged ? 2 : rowsChanged ? 1 : -1);
    ed.curFrame = saved;
  }
  DisplayState& ds = ed.display;
  // A narrower frame cuts the end off the message and pulls its cursor column back onto the row.
  if (static_cast<int>(ds.message.size()) > width) ds.message.resize(width);
  ds.mlColumn = std::min(ds.mlColumn, width - 1);
  ds.garbage = true;
  return true;
}

// Sets n only when it returns 1; a result of 0 or less comes straight from fetchArgument, and the
// callers must return without reading n.
int askSize(Editor& ed, const char* prompt, int& n) {
  std::string answer;
  int r = fetchArgument(ed, prompt, 0, answer, 128);
  if (r <= 0) return r;
  n = static_cast<int>(parseMacroInt(answer));
  return 1;
}

}  // namespace

// The result belongs to the caller and is not on ed.frames yet, so newGroup does not count it.
Frame* frame_new(Editor& ed, Frame* model) {
  auto* fp = new (std::nothrow) Frame;
  if (!fp) return nullptr;
  fp->id = ++ed.frameIdCounter;
  if (model) {
    fp->width = model->width;
    fp->lastRow = model->lastRow;
    fp->view.group = model->view.group;
    fp->view.topRow = model->view.topRow;
    fp->view.allocWidth = model->view.allocWidth;
  } else {
    ScreenSize sz = ed.platform.size();
    fp->width = static_cast<uint16_t>(std::clamp(sz.cols, kMinFrameWidth, kMaxFrameWidth));
    fp->lastRow = static_cast<uint16_t>(std::clamp(sz.rows, kMinFrameRows, kMaxFrameRows) - 1);
    fp->view.group = newGroup(ed);
  }
  fp->view.rows.resize(fp->lastRow + 1);
  for (RowRecord& r : fp->view.rows) {
    // Rows are never allocated narrower than the model's: a model 80 wide with 120 allocated gives
    // rows of 120 cells.
    int w = std::max<int>(fp->view.allocWidth, fp->width);
    r.chars.assign(w, ' ');
    r.glyphs.clear();
    r.schemes.assign(w, 0);
  }
  fp->view.allocWidth = std::max<int>(fp->view.allocWidth, fp->width);
  return fp;
}

bool frame_attach(Editor& ed, Frame& fp, Buffer& bp) {
  auto* wp = new (std::nothrow) Window;
  if (!wp) return false;
  wp->id = ++ed.windowIdCounter;
  wp->topRow = fp.view.topRow;
  wp->leftCol = 0;
  wp->view.totalWidth = fp.width;
  // The window covers topRow to lastRow - 1, which leaves lastRow to the message line: with
  // lastRow 24 and topRow 0 it is 24 rows high.
  wp->view.totalHeight = static_cast<uint16_t>(fp.lastRow - fp.view.topRow);
  fp.windows = fp.curWindow = wp;
  fp.curBuffer = &bp;
  fp.view.windowCount = 1;
  Frame* saved = ed.curFrame;
  ed.curFrame = &fp;
  attachWindow(ed, *wp, bp);
  layout(ed, *wp);
  // The earlier current frame comes back, so attaching does not switch frames; only when there was
  // none does fp stay current.
  ed.curFrame = saved ? saved : &fp;
  wp->updateFlags |= UPD_ALL;
  return true;
}

bool createFirstFrame(Editor& ed, Buffer& bp) {
  // The terminal shows colours and fonts.
  ed.settings.system |= sysbit::kColors | sysbit::kFonts;
  if (ed.start.reverseScheme) reverseDefaultSchemes(ed);
  Frame* fp = frame_new(ed, nullptr);
  if (!fp) return false;
  fp->next = ed.frames;
  ed.frames = ed.curFrame = fp;
  if (!frame_attach(ed, *fp, bp)) return false;
  ed.display.garbage = true;
  return true;
}

// Clears bit 0x02 on the whole group, not just on fp, and marks the display as garbage because the
// terminal still shows another frame's cells.
void frame_make_current(Editor& ed, Frame& fp) {
  for (Frame* f = ed.frames; f; f = f->next)
    if (f->view.group == fp.view.group) f->view.frameFlags &= static_cast<uint8_t>(~0x02);
  ed.curFrame = &fp;
  ensureScreen(ed, fp);
  ed.display.garbage = true;
}

// Does not touch ed.curFrame, so a caller must make another frame current before freeing the
// current one. A frame that was never linked is fine too: the search finds nothing, and its
// windows and memory are still released.
void frame_free(Editor& ed, Frame* fp) {
  for (Frame** pp = &ed.frames; *pp; pp = &(*pp)->next) {
    if (*pp == fp) {
      *pp = fp->next;
      break;
    }
  }
  while (Window* wp = fp->windows) {
    fp->windows = wp->next;
    releaseWindow(ed, wp);
  }
  delete fp;
}

bool frame_set_width(Editor& ed, int width) { return resizeFrames(ed, ed.curFrame->lastRow + 1, width); }
bool frame_set_rows(Editor& ed, int rows) { return resizeFrames(ed, rows, ed.curFrame->width); }

void followTerminalSize(Editor& ed) {
  if (!ed.curFrame || ed.start.piped) return;
  ScreenSize sz = ed.platform.size();
  if (sz.rows != ed.curFrame->lastRow + 1 || sz.cols != ed.curFrame->width) resizeFrames(ed, sz.rows, sz.cols);
}

namespace cmd {

int changeFrameWidth(Editor& ed, int f, int n) {
  int width;
  if (f) {
    // With an argument n is a change, not a size: 80 columns and -10 give 70. The sum is made in
    // 64 bits so that it cannot overflow before clampArgument.
    width = clampArgument(int64_t{ed.curFrame->width} + n);
  } else if (int r = askSize(ed, "New width", width); r <= 0) {
    return r;
  }
  // Checked here because resizeFrames would silently clamp the size instead of telling the user.
  if (width < kMinFrameWidth || width > kMaxFrameWidth) return mlWrite(ed, ML_ERROR, "Screen width %d out of range", width);
  return frame_set_width(ed, width) ? 1 : 0;
}

int changeFrameDepth(Editor& ed, int f, int n) {
  int rows;
  if (f) {
    rows = clampArgument(int64_t{ed.curFrame->lastRow} + 1 + n);
  } else if (int r = askSize(ed, "New depth", rows); r <= 0) {
    return r;
  }
  if (rows < kMinFrameRows || rows > kMaxFrameRows) return mlWrite(ed, ML_ERROR, "[Screen depth %d out of range]", rows);
  return frame_set_rows(ed, rows) ? 1 : 0;
}

int createFrame(Editor& ed, int f, int n) {
  if (!f) n = 1;
  if (!(n & 0x01)) return jo::abortCommand(ed, f, n);
  Frame* cur = ed.curFrame;
  Window* cw = ed.curWindow();
  Frame* fp = frame_new(ed, cur);
  if (!fp || !frame_attach(ed, *fp, *cw->buffer)) {
    if (fp) frame_free(ed, fp);
    return mlWrite(ed, ML_ERROR, "[Failed to create new frame]");
  }
  // nextFrameFrom passes over frames with this bit when it looks for another group.
  fp->view.frameFlags |= 0x01;
  Window* nw = fp->windows;
  // The new window shows the same buffer, so the line pointers of cw can be used in it as they
  // are.
  nw->setDot(cw->dotLine, cw->dotLineNo, cw->dotOffset);
  nw->setMark(cw->markLine, cw->markLineNo, cw->markOffset);
  nw->topLineNo = cw->topLineNo;
  fp->next = cur->next;
  cur->next = fp;
  frame_make_current(ed, *fp);
  return 1;
}

// Bit 0x01 of n deletes only the current frame, and without it the rest of its group goes; 0x02
// allows moving to another group, and 0x04 fails without a message.
int deleteFrame(Editor& ed, int f, int n) {
  if (!f) n = 3;
  Frame* cur = ed.curFrame;
  Frame* to = nextFrameFrom(ed, cur, 0x01);
  if (!to && (n & 0x02)) to = nextFrameFrom(ed, cur, 0x02);
  if (!to) {
    if (n & 0x04) return 0;
    return mlWrite(ed, ML_ERROR, "[Last frame]");
  }
  const uint8_t group = cur->view.group;
  // The switch comes before any frame is freed, so ed.curFrame never points at freed memory. The
  // group number was copied for the same reason.
  frame_make_current(ed, *to);
  if (n & 0x01) {
    frame_free(ed, cur);
  } else {
    for (Frame* fp = ed.frames; fp;) {
      Frame* next = fp->next;
      if (fp->view.group == group && fp != to) frame_free(ed, fp);
      fp = next;
    }
  }
  return 1;
}

// Without an argument another group is preferred and the own group is the fallback; with one, the
// two low bits of n choose and there is no fallback.
int nextFrame(Editor& ed, int f, int n) {
  Frame* to = f ? nextFrameFrom(ed, ed.curFrame, n & 0x03) : nextFrameFrom(ed, ed.curFrame, 0x02);
  if (!f && !to) to = nextFrameFrom(ed, ed.curFrame, 0x01);
  if (!to) return 0;
  frame_make_current(ed, *to);
  return 1;
}

}  // namespace cmd
}  // namespace jo
