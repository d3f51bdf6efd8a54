// A plain screen update: every window's rows, its mode line, the message line.
#include "display/screen_update.hh"

#include <string>

#include "core/editor.hh"
#include "display/frames.hh"
#include "input/key_reader.hh"
#include "platform/platform.hh"

namespace jo {
namespace {

void putRow(Editor& ed, int row, const std::vector<Cell>& cells) {
  auto& shown = ed.display.shown;
  if (row < 0 || row >= static_cast<int>(shown.size())) return;
  if (!ed.display.garbage && shown[row] == cells) return;
  shown[row] = cells;
  ed.platform.putCells(row, 0, cells);
}

std::vector<Cell> textRow(const std::string& s, int width, CellStyle style) {
  std::vector<Cell> cells(width, Cell{' ', style});
  for (int i = 0; i < width && i < static_cast<int>(s.size()); ++i) cells[i].ch = static_cast<uint8_t>(s[i]);
  return cells;
}

std::string expandLine(const Line* lp, int tabWidth) {
  std::string out;
  for (int i = 0; i < lp->length; ++i) {
    unsigned char c = lp->uat(i);
    if (c == '\t') {
      do out += ' ';
      while (out.size() % tabWidth);
    } else if (c < 0x20 || c == 0x7f) {
      out += '^';
      out += static_cast<char>(c ^ 0x40);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void reframe(Window& wp) {
  int depth = wp.depth ? wp.depth : 1;
  if (wp.dotLineNo < wp.topLineNo || wp.dotLineNo >= wp.topLineNo + depth || (wp.updateFlags & UPD_REFRAME)) {
    int top = wp.dotLineNo - depth / 2;
    wp.topLineNo = top < 0 ? 0 : top;
  }
}

std::string modeLine(const Editor& ed, const Window& wp) {
  const Buffer* bp = wp.buffer;
  char fill = &wp == ed.curWindow() ? '=' : '-';
  std::string s;
  s += fill;
  s += bp->hasMode(Mode::View) ? '%' : bp->hasMode(Mode::Edit) ? '*' : fill;
  s += jo::kReducedBuild ? " ku (" : " jo (";
  for (int i = 0; i < kModeCount; ++i)
    if (bp->modes.has(static_cast<Mode>(i)) && kModes[i].shown) s += kModes[i].letter;
  s += ") - ";
  s += bp->name;
  if (bp->hasFile()) s += " (" + bp->fileName + ")";
  s += ' ';
  while (static_cast<int>(s.size()) < wp.width) s += fill;
  return s;
}

}  // namespace

int displayColumn(const Editor&, const Window& wp, int off) {
  int col = 0;
  const Line* lp = wp.dotLine;
  int tab = wp.buffer->tabWidth ? wp.buffer->tabWidth : 8;
  for (int i = 0; i < off && i < lp->length; ++i) {
    unsigned char c = lp->uat(i);
    if (c == '\t') col += tab - col % tab;
    else if (c < 0x20 || c == 0x7f) col += 2;
    else ++col;
  }
  return col;
}

void redrawFrame(Editor& ed, int n) {
  Frame* fp = ed.curFrame;
  if (!fp) return;
  if (n == 1) ed.display.garbage = true;
  int rows = fp->lastRow + 1;
  if (static_cast<int>(ed.display.shown.size()) != rows) {
    ed.display.shown.assign(rows, {});
    ed.display.garbage = true;
  }
  CellStyle normal;
  CellStyle inverse{normal.bg, normal.fg, 0};
  for (Window* wp = fp->windows; wp; wp = wp->next) {
    reframe(*wp);
    Line* lp = lineAtNumber(*wp->buffer, wp->topLineNo);
    for (int r = 0; r < wp->depth; ++r) {
      std::string text;
      if (lp != wp->buffer->head) {
        text = expandLine(lp, wp->buffer->tabWidth);
        lp->flags &= static_cast<uint16_t>(~LINE_CHANGED);
        lp = lp->next;
      }
      putRow(ed, wp->topRow + r, textRow(text, fp->width, normal));
    }
    putRow(ed, wp->topRow + wp->depth, textRow(modeLine(ed, *wp), fp->width, inverse));
    wp->updateFlags &= UPD_HAS_REGION;
  }
  putRow(ed, fp->lastRow, textRow(ed.display.message, fp->width, normal));
  Window* cw = ed.curWindow();
  int crow = cw->topRow + cw->dotLineNo - cw->topLineNo;
  int ccol = displayColumn(ed, *cw, cw->dotOffset);
  if (ccol >= fp->width) ccol = fp->width - 1;
  ed.display.cursorRow = crow;
  ed.display.cursorCol = ccol;
  ed.platform.setCursor(crow, ccol, ed.display.cursorVisibility >= 0);
  ed.platform.flush();
  ed.display.garbage = false;
}

void updateScreen(Editor& ed, bool force) {
  if (ed.start.piped || !ed.display.screenReady) return;
  if (!force && (ed.exec.macroRunning > 0 || ed.exec.kbdMacro == KbdMacroState::Playing || keyWaiting(ed)))
    return;
  if (ed.display.updateCounter < 0) {
    ++ed.display.updateCounter;
    return;
  }
  redrawFrame(ed, ed.display.garbage ? 1 : 2);
}

}  // namespace jo
