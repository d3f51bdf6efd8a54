// The buffer commands and the *buffers* list.
#include <vector>

#include "core/argument_source.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "core/file_service.hh"
#include "core/loop.hh"
#include "core/message_writer.hh"
#include "core/questions.hh"
#include "core/screen_service.hh"
#include "text/buffer_list.hh"
#include "text/line_edit.hh"
#include "text/splice.hh"

namespace jo {
namespace {

// Commands that find, show, delete, rename and list buffers. When f is zero no number was given
// and n becomes 1; otherwise the bits or the sign of n choose the variant. Commands that need a
// name get it through fetchArgument and hand back a result of 0 or less before touching any
// buffer. The work then goes to the shared buffer functions, whose results decide what is
// returned.
constexpr unsigned kBufferPrompt = 0x01;

std::string defaultBufferName(Editor& ed) {
  Buffer* next = nextBufferToShow(ed, ed.curBuffer());
  return next ? next->name : std::string();
}

void redrawAllModeLines(Editor& ed) {
  forEachWindow(ed, [](Window& w) { w.updateFlags |= UPD_MODE; });
}

// Goes round the frame's windows from the one after the current, passing over those with flag
// 0x04; null when it comes back to the current window without a find.
Window* otherWindow(Editor& ed) {
  Window* cw = ed.curWindow();
  for (Window* w = cw->next ? cw->next : ed.curFrame->windows; w && w != cw;
       w = w->next ? w->next : ed.curFrame->windows)
    if (!(w->flags & 0x04)) return w;
  return nullptr;
}

// Longer text is returned uncut, so a long buffer name pushes the later columns to the right.
std::string padTo(std::string s, size_t col) {
  if (s.size() < col) s.append(col - s.size(), ' ');
  return s;
}

std::string rightAligned(const std::string& s, size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

}  // namespace

namespace cmd {

// Bit 0x02 looks the buffer up by file name instead of buffer name, 0x01 allows creating it, and
// 0x08 takes it off the screen instead of showing it. A negative n becomes 8, which acts on
// existing buffers only.
int findBuffer(Editor& ed, int f, int n) {
  if (!f) n = 1;
  if (n < 0) n = 8;
  std::string name;
  int r = fetchArgument(ed, "Find buffer", kBufferPrompt, name, 1024, defaultBufferName(ed));
  if (r <= 0) return r;
  Buffer* bp = nullptr;
  if (n & 0x02) {
    std::string file = canonicalFileName(ed, name);
    for (Buffer* b = ed.buffers; b && !bp; b = b->next)
      if (b->fileName == file) bp = b;
    if (!bp) {
      // Creating by file name needs both 0x01 and 0x04: n = 7 makes the buffer, n = 3 returns 0
      // when no buffer has the file.
      if ((n & 0x05) != 0x05) return 0;
      bp = jo::findBuffer(ed, name, BFND_CREATE);
      if (!bp) return 0;
      bp->modes.set(Mode::Nact);
      bp->fileName = file;
      bp->state |= BUF_FROM_FILE;
    }
  } else {
    bp = jo::findBuffer(ed, name, (n & 0x01) ? BFND_CREATE : 0);
    if (!bp) return 0;
  }
  if (n & 0x08) return unshowBuffer(ed, *bp, false);
  // Has to be set before showBuffer, which gets no other word of this choice.
  if ((n & 0x04) && bp->hasMode(Mode::Nact)) bp->state |= BUF_NO_LOAD;
  return showBuffer(ed, *ed.curWindow(), *bp);
}

// With n = 0 only an existing buffer is used.
int nextWindowFindBuffer(Editor& ed, int f, int n) {
  if (!f) n = 1;
  std::string name;
  int r = fetchArgument(ed, "Use buffer", kBufferPrompt, name, 1024, defaultBufferName(ed));
  if (r <= 0) return r;
  Buffer* bp = jo::findBuffer(ed, name, n ? BFND_CREATE : 0);
  if (!bp) return 0;
  Window* wp = otherWindow(ed);
  // With no other window the current one is split and the search repeated; if that gives none
  // either, the current window is used.
  if (!wp && executeIfBuilt(ed, CommandId::splitWindowVertically, 0, 1) > 0) wp = otherWindow(ed);
  if (!wp) wp = ed.curWindow();
  // The frame's current window and buffer are changed together, so that they agree when showBuffer
  // runs.
  ed.curFrame->curWindow = wp;
  ed.curFrame->curBuffer = wp->buffer;
  return showBuffer(ed, *wp, *bp);
}

int nextBuffer(Editor& ed, int f, int n) {
  if (!f) n = 1;
  Buffer* cur = ed.curBuffer();
  std::vector<Buffer*> list;
  for (Buffer* bp = ed.buffers; bp; bp = bp->next)
    if (!bp->hasMode(Mode::Hide) || bp == cur) list.push_back(bp);
  size_t at = 0;
  while (at < list.size() && list[at] != cur) ++at;
  // The current buffer is kept in the list even when hidden; if it is not found there is no place
  // to start from.
  if (list.empty() || at == list.size()) return 0;
  // The current buffer counts only as the starting point.
  std::vector<Buffer*> ring;
  // The same test as for list, so both have the same order and the index at holds for ring too.
  for (Buffer* bp : list)
    if (bp == cur || !bp->hasMode(Mode::Hide)) ring.push_back(bp);
  // At least 1, as the current buffer is in the ring, so the remainders below are defined. With
  // three buffers n = 7 takes one step; n = -1 from position 0 goes to (0 + 3 - 1) % 3 = 2.
  long size = static_cast<long>(ring.size());
  long pos = static_cast<long>(at);
  // The ring comes round again after size steps.
  for (long steps = (n < 0 ? -static_cast<long>(n) : n) % size; steps > 0; --steps) {
    do pos = n > 0 ? (pos + 1) % size : (pos + size - 1) % size;
    while (ring[static_cast<size_t>(pos)] != cur && ring[static_cast<size_t>(pos)]->hasMode(Mode::Hide));
  }
  Buffer* bp = ring[static_cast<size_t>(pos)];
  if (bp == cur) return 1;
  return showBuffer(ed, *ed.curWindow(), *bp);
}

int deleteBuffer(Editor& ed, int f, int n) {
  if (!f) n = 1;
  std::string name;
  int r = fetchArgument(ed, "Delete buffer", kBufferPrompt, name, 1024, ed.curBuffer()->name);
  if (r <= 0) return r;
  Buffer* bp = jo::findBuffer(ed, name, 0);
  if (!bp) return mlWrite(ed, ML_ABORT, "[%s: no such buffer]", name.c_str());
  // An even n sets the discard flag before the deletion.
  if (!(n & 1)) bp->state |= BUF_DISCARD;
  r = jo::deleteBuffer(ed, *bp, ed.exec.macroRunning > 0);
  // The buffer may survive the call, and must not keep the flag. Its existence is checked by
  // pointer first, as bp may no longer point to a buffer.
  if (bufferExists(ed, bp)) bp->state &= static_cast<uint8_t>(~BUF_DISCARD);
  return r;
}

int deleteSomeBuffers(Editor& ed, int f, int n) {
  if (!f) n = 1;
  // The buffers are gathered beforehand because deleting changes the chain being walked.
  std::vector<Buffer*> list;
  for (Buffer* bp = ed.buffers; bp; bp = bp->next)
    if (!bp->hasMode(Mode::Hide)) list.push_back(bp);
  for (Buffer* bp : list) {
    // An earlier deletion in this loop may have taken this buffer along.
    if (!bufferExists(ed, bp)) continue;
    if (n & 1) {
      int a = ml_yes_no(ed, mlFormat("Delete buffer [%s] ", bp->name.c_str()));
      // An abort ends the whole command, while a no only passes over this buffer.
      if (a < 0) return -1;
      if (a == 0) continue;
    } else {
      bp->state |= BUF_DISCARD;
    }
    if (jo::deleteBuffer(ed, *bp, ed.exec.macroRunning > 0) <= 0) return -1;
    if (bufferExists(ed, bp)) bp->state &= static_cast<uint8_t>(~BUF_DISCARD);
  }
  return 1;
}

// On a name clash an odd n refuses, bit 0x02 without 0x01 gives the name to the current buffer and
// renames the other, and the remaining values give the current buffer a unique variant.
int changeBufferName(Editor& ed, int f, int n) {
  if (!f) n = 1;
  std::string name;
  int r = fetchArgument(ed, "New buffer name", kBufferPrompt, name, 1024);
  if (r <= 0) return r;
  Buffer& cur = *ed.curBuffer();
  Buffer* other = nullptr;
  for (Buffer* bp = ed.buffers; bp; bp = bp->next)
    if (bp != &cur && bp->name == name) other = bp;
  if (other) {
    if (n & 1) return mlWrite(ed, ML_ABORT, "[Already exists!]");
    if (n & 2) {
      std::string base = other->hasFile() ? std::string(lastNameComponent(other->fileName)) : name;
      // The current buffer takes the name first, so it already holds it when a new one is sought
      // for the other.
      cur.name = name;
      other->name = uniqueBufferName(ed, base, other);
      relinkBuffer(ed, *other);
    } else {
      cur.name = uniqueBufferName(ed, name, &cur);
    }
  } else {
    cur.name = name;
  }
  relinkBuffer(ed, cur);
  redrawAllModeLines(ed);
  return 1;
}

// Bit 0x01 leaves out hidden buffers, bit 0x02 chooses the long form with sizes.
int listBuffers(Editor& ed, int f, int n) {
  if (!f) n = 1;
  bool longForm = n & 0x02;
  Buffer* list = jo::findBuffer(ed, "*buffers*", BFND_CREATE);
  if (!list) return mlWrite(ed, ML_ERROR, "[Failed to create list]");
  // The discard flag is set just for the clearing of the old list, then taken off again.
  list->state |= BUF_DISCARD;
  clearBuffer(ed, *list);
  list->state &= static_cast<uint8_t>(~BUF_DISCARD);
  list->modes.clear(Mode::Nact);
  size_t width = ed.curFrame ? ed.curFrame->width : 80;
  std::string text;
  if (longForm)
    text = "AC    Size Buffer              File Size  Mem Size   Undo Size\n"
           "--    ---- ------              ---------  --------   ---------\n";
  else
    text = "AC    Size Buffer          File\n"
           "--    ---- ------          ----\n";
  for (Buffer* bp = ed.buffers; bp; bp = bp->next) {
    if ((n & 1) && bp->hasMode(Mode::Hide)) continue;
    std::string l;
    // The first mode that applies gives the letter, so D hides @, and in the next column S comes
    // before * and * before %.
    l += bp->hasMode(Mode::Del) ? 'D' : !bp->hasMode(Mode::Nact) ? '@' : ' ';
    l += bp->hasMode(Mode::Save) ? 'S' : bp->hasMode(Mode::Edit) ? '*' : bp->hasMode(Mode::View) ? '%' : ' ';
    // The list shows no size for itself, since its text is still being built.
    bool noSize = bp == list || bp->hasMode(Mode::Nact);
    l += rightAligned(noSize ? "-" : std::to_string(bp->lineCount + 1), 8);
    // The quotes take the place of the blanks around a plain name, so names line up either way.
    std::string shown = bp->name.find(' ') != std::string::npos ? "\"" + bp->name + "\"" : " " + bp->name + " ";
    l += padTo(shown, 17);
    if (longForm) {
      int64_t fileSize = 0, memSize = 184;
      int64_t lines = 1;
      // For two lines "ab" and "c" before the head, the file size is 3 + 2 + 1 = 6 and the memory
      // size 184 + 3 + 14 * 3 = 229 plus the spare room.
      for (Line* lp = bp->firstLine(); lp != bp->head; lp = lp->next, ++lines) {
        fileSize += lp->length + 1;
        memSize += lp->length + lp->spare;
      }
      fileSize += 1;
      memSize += 14 * lines;
      // TODO(undo): the undo size once undo records exist.
      l = padTo(l, 30) + std::to_string(fileSize);
      l = padTo(l, 42) + std::to_string(memSize);
      l = padTo(l, 53) + "0";
    } else if (!bp->isInternal() && bp->hasFile()) {
      if (l.size() + bp->fileName.size() <= width) {
        l += bp->fileName;
      } else {
        // Keeps the end of a long file name: at width 80 with 27 columns used, "$" and the last 52
        // characters fill the row. With no room left just "$" is shown.
        size_t room = width > l.size() + 1 ? width - l.size() - 1 : 0;
        l += "$" + bp->fileName.substr(bp->fileName.size() - room);
      }
    }
    text += l + "\n";
  }
  setBufferText(ed, *list, text);
  // The modes are set after the text is in place; clearing Edit keeps the fresh list from being
  // marked as changed.
  list->modes.set(Mode::View);
  list->modes.clear(Mode::Edit);
  if (popup_buffer(ed, *list, 0) <= 0) return mlWrite(ed, ML_ERROR, "[Failed to create list]");
  // The text was replaced, so windows showing the list are put back at its first line.
  forEachWindow(ed, [&](Window& w) {
    if (w.buffer != list) return;
    w.setDot(list->firstLine(), 0, 0);
    w.updateFlags |= UPD_ALL;
  });
  return 1;
}

}  // namespace cmd
}  // namespace jo
