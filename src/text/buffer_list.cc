// Buffer list operations: the life cycle of a buffer from creation through
// activation (its file read, its hook run) to deletion.
#include "text/buffer_list.hh"

#include <new>

#include "core/editor.hh"
#include "core/file_service.hh"
#include "core/loop.hh"
#include "core/macro_service.hh"
#include "core/message_writer.hh"
#include "core/narrow.hh"
#include "core/questions.hh"
#include "core/screen_service.hh"
#include "text/undo.hh"
#include "text/window_loan.hh"

namespace jo {

namespace {

// The walk holds the address of a link, so a buffer that sorts first replaces ed.buffers with no
// special case. It stops at the first name not less than bp's, which puts an equal name before the
// one already there.
void linkSorted(Editor& ed, Buffer* bp) {
  Buffer** pp = &ed.buffers;
  while (*pp && std::string_view((*pp)->name) < std::string_view(bp->name)) pp = &(*pp)->next;
  bp->next = *pp;
  *pp = bp;
}

// Finds bp by address, so it works even when the name has changed and the order no longer fits. A
// buffer that is not in the list is left as it is; nothing is freed here.
void unlink(Editor& ed, Buffer& bp) {
  for (Buffer** pp = &ed.buffers; *pp; pp = &(*pp)->next)
    if (*pp == &bp) {
      *pp = bp.next;
      bp.next = nullptr;
      return;
    }
}

// The name must match exactly. With ignore set, a buffer being renamed does not collide with
// itself.
Buffer* byName(Editor& ed, std::string_view name, const Buffer* ignore = nullptr) {
  for (Buffer* bp = ed.buffers; bp; bp = bp->next)
    if (bp != ignore && bp->name == name) return bp;
  return nullptr;
}

}  // namespace

// Mode::Edit doubles as the "has unsaved changes" flag: mustBeEditable sets it before the first
// change. Internal buffers never count, so clearBuffer empties them without a question.
bool bufferChanged(const Buffer& bp) { return bp.hasMode(Mode::Edit) && !bp.isInternal(); }

bool anyBufferChanged(Editor& ed) {
  for (Buffer* bp = ed.buffers; bp; bp = bp->next)
    if (bufferChanged(*bp)) return true;
  return false;
}

// Compares addresses only and never follows bp, so it can be asked about a buffer that a hook may
// have deleted.
bool bufferExists(Editor& ed, const Buffer* bp) {
  for (Buffer* b = ed.buffers; b; b = b->next)
    if (b == bp) return true;
  return false;
}

// The name is cut to 1023 characters. Returns null when memory runs out, with the list untouched.
Buffer* newBuffer(Editor& ed, std::string_view name) {
  Buffer* bp = nullptr;
  try {
    bp = new Buffer(name.substr(0, 1023), ed.bufferDefaults());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  // Nact means "not activated yet": showBuffer sees it at the first display, reads the file if
  // there is one, and chooses the hook.
  bp->modes.set(Mode::Nact);
  linkSorted(ed, bp);
  return bp;
}

// With "foo.c" and "foo.c<1>" taken, the result is "foo.c<2>". One trailing slash is dropped
// unless it is the whole name, and a name with no last component is used in full.
std::string uniqueBufferName(Editor& ed, std::string_view name, const Buffer* renamed) {
  std::string base(lastNameComponent(name));
  if (base.size() > 1 && base.back() == '/') base.pop_back();
  if (base.empty()) base = std::string(name);
  if (!byName(ed, base, renamed)) return base;
  for (int i = 1;; ++i) {
    std::string n = base + "<" + std::to_string(i) + ">";
    if (!byName(ed, n, renamed)) return n;
  }
}

void relinkBuffer(Editor& ed, Buffer& bp) {
  unlink(ed, bp);
  linkSorted(ed, &bp);
}

// BFND_UNIQUE skips the lookup and makes a buffer even without BFND_CREATE. For a buffer that is
// found, the mode flags count only together with BFND_RESET; otherwise it is returned unchanged.
Buffer* findBuffer(Editor& ed, std::string_view name, unsigned flags) {
  Buffer* bp = nullptr;
  std::string wanted(name);
  if (flags & BFND_UNIQUE) {
    wanted = uniqueBufferName(ed, name);
  } else if ((bp = byName(ed, name))) {
    if (flags & BFND_RESET) {
      // BUF_DISCARD makes clearBuffer skip its question. The bit is taken off again unless it was
      // set before the call.
      bool discard = bp->state & BUF_DISCARD;
      bp->state |= BUF_DISCARD;
      clearBuffer(ed, *bp);
      if (!discard) bp->state &= static_cast<uint8_t>(~BUF_DISCARD);
      bp->fileName.clear();
      // These come after clearBuffer, which carries the old Binary, Rbin and Crypt over; here the
      // caller's flags replace them, switching off those not asked for.
      bp->modes.set(Mode::Binary, flags & BFND_BINARY);
      bp->modes.set(Mode::Rbin, flags & BFND_RBIN);
      bp->modes.set(Mode::Crypt, flags & BFND_CRYPT);
    }
    return bp;
  } else if (!(flags & BFND_CREATE)) {
    return nullptr;
  }
  bp = newBuffer(ed, wanted);
  if (!bp) return nullptr;
  if (flags & BFND_BINARY) bp->modes.set(Mode::Binary);
  if (flags & BFND_RBIN) bp->modes.set(Mode::Rbin);
  if (flags & BFND_CRYPT) bp->modes.set(Mode::Crypt);
  if (flags & BFND_NO_HOOK) bp->state |= BUF_NO_HOOK;
  return bp;
}

// Only bp's window count is raised. A count held for the buffer that wp showed before must be
// given up by the caller.
void attachWindow(Editor& ed, Window& wp, Buffer& bp) {
  wp.buffer = &bp;
  if (bp.windowCount++ == 0) {
    wp.topLineNo = bp.savedTopLineNo;
    wp.setDot(bp.savedDotLine, bp.savedDotLineNo, bp.savedDotOffset);
    wp.setMark(bp.savedMarkLine, bp.savedMarkLineNo, bp.savedMarkOffset);
  } else {
    // The saved positions are written when the last window leaves, so while another window shows
    // bp its live dot and mark are copied instead.
    Window* other = nullptr;
    forEachWindow(ed, [&](Window& w) {
      if (!other && &w != &wp && w.buffer == &bp) other = &w;
    });
    if (other) {
      wp.topLineNo = other->topLineNo;
      wp.setDot(other->dotLine, other->dotLineNo, other->dotOffset);
      wp.setMark(other->markLine, other->markLineNo, other->markOffset);
    }
  }
  wp.updateFlags |= UPD_NEW_BUFFER;
}

// A negative hook means there is none and counts as success. The loan is needed because commands
// work on the current buffer; it must stay alive until executeCommand has returned.
int runBufferHook(Editor& ed, Buffer& bp, int hook, int f, int n) {
  Window* wp = ed.curWindow();
  if (hook < 0) return 1;
  if (!wp || wp->buffer == &bp) return executeCommand(ed, hook, f, n);
  WindowLoan loan(ed, bp);
  return executeCommand(ed, hook, f, n);
}

// The order matters: the question comes first, so a refusal changes nothing, and the hooks run
// next, while text, modes and variables are still there. The buffer itself stays in the list,
// empty and unactivated.
int clearBuffer(Editor& ed, Buffer& bp) {
  if (bufferChanged(bp) && !(bp.state & BUF_DISCARD)) {
    int r = ml_yes_no(ed, (bp.hasFile() ? bp.fileName : bp.name) + ": Discard changes");
    if (r <= 0) return r;
    removeAutoSaveFile(ed, bp);
  }
  if (ed.curBuffer() == &bp && bp.ehook >= 0) {
    int hook = bp.ehook;
    executeCommand(ed, hook, 0, 1);
    // Reset at once, so that a buffer switch made while the dhook runs does not run the ehook a
    // second time.
    bp.ehook = -1;
  }
  if (!bp.hasMode(Mode::Nact) && bp.dhook >= 0) runBufferHook(ed, bp, bp.dhook, 0, 1);
  // The new modes start from the global ones; only Binary, Rbin, Crypt and Del survive from the
  // old set. Binary wins over Rbin: a binary buffer stays without Rbin even if the global modes
  // have it. Nact makes the next showBuffer activate the buffer again.
  ModeSet old = bp.modes;
  ModeSet m = ed.globalModes;
  m.clear(Mode::Quiet);
  m.set(Mode::Nact);
  m.set(Mode::Binary, old.has(Mode::Binary));
  m.set(Mode::Rbin, !old.has(Mode::Binary) && old.has(Mode::Rbin));
  if (old.has(Mode::Binary)) m.clear(Mode::Rbin);
  m.set(Mode::Crypt, old.has(Mode::Crypt));
  m.set(Mode::Del, old.has(Mode::Del));
  bp.modes = m;
  bp.state &= static_cast<uint8_t>(~0x07);
  // From here until the loop over the windows below, windows on bp still hold dots and marks in
  // freed lines.
  bp.freeLines();
  freeNarrows(bp);
  bp.modes.clear(Mode::Narrow);
  freeUndo(ed, bp);
  freeBufferVariables(ed, bp);
  bp.head->flags = 0;
  bp.tabWidth = static_cast<uint8_t>(ed.settings.tabWidth ? ed.settings.tabWidth : 8);
  bp.indentWidth = static_cast<uint8_t>(ed.settings.indentWidth ? ed.settings.indentWidth : 8);
  bp.fillCol = static_cast<uint16_t>(ed.settings.fillCol);
  bp.fillMode = static_cast<uint8_t>(ed.settings.fillMode);
  bp.fhook = bp.bhook = bp.dhook = bp.ehook = -1;
  while (bp.anchors) {
    Anchor* a = bp.anchors;
    bp.anchors = a->next;
    delete a;
  }
  bp.autoSaveDue = -1;
  forEachWindow(ed, [&](Window& w) {
    if (w.buffer != &bp) return;
    w.setDot(bp.head, 0, 0);
    w.setMark(nullptr, 0, 0);
    w.topLineNo = 0;
    w.updateFlags |= UPD_ALL;
  });
  return 1;
}

// The buffer left most recently wins, and one in no window beats any that is shown. With A shown
// at stamp 5 and B and C unshown at 3 and 4, C is chosen. Hidden buffers and negative stamps are
// passed over.
Buffer* nextBufferToShow(Editor& ed, Buffer* skip) {
  Buffer* unshown = nullptr;
  Buffer* shown = nullptr;
  for (Buffer* bp = ed.buffers; bp; bp = bp->next) {
    if (bp == skip || bp->hasMode(Mode::Hide) || bp->historyStamp < 0) continue;
    if (bp->windowCount == 0) {
      if (!unshown || bp->historyStamp > unshown->historyStamp) unshown = bp;
    } else if (!shown || bp->historyStamp >= shown->historyStamp) {
      shown = bp;
    }
  }
  if (unshown) return unshown;
  if (shown) return shown;
  return findBuffer(ed, "*scratch*", BFND_CREATE);
}

// Without force, windows with flag 0x04 keep the buffer, so the count stays above zero and the
// result is 0.
int unshowBuffer(Editor& ed, Buffer& bp, bool force) {
  if (bp.windowCount > 0) {
    Frame* saved = ed.curFrame;
    int result = 1;
    for (Frame* fp = ed.frames; fp && result > 0; fp = fp->next) {
      // showBuffer finds the current window through the current frame, so each frame is made
      // current in turn; the saved one is put back below on success and failure alike.
      ed.curFrame = fp;
      for (Window* wp = fp->windows; wp && result > 0; wp = wp->next) {
        if (wp->buffer != &bp || (!force && (wp->flags & 0x04))) continue;
        Buffer* next = nextBufferToShow(ed, &bp);
        // This happens when bp is "*scratch*" itself and nothing else can be shown: findBuffer
        // then returns bp again. The buffer stays in its window and gets its hook chosen anew.
        if (!next || next == &bp) {
          chooseFileHook(ed, bp);
          result = 0;
          break;
        }
        if (showBuffer(ed, *wp, *next) <= 0) result = 0;
      }
    }
    ed.curFrame = saved;
    if (result <= 0) return 0;
    if (bp.windowCount > 0) return 0;
  }
  // Zero ranks the buffer behind those left since, yet keeps it eligible, as only negative stamps
  // are skipped.
  bp.historyStamp = 0;
  return 1;
}

// A buffer that cannot be taken out of its windows is emptied but not deleted, and the result is
// still 1. Only a refused clearBuffer gives 0 or less.
int deleteBuffer(Editor& ed, Buffer& bp, bool quiet) {
  int r = clearBuffer(ed, bp);
  if (r <= 0) return r;
  if (unshowBuffer(ed, bp, true) <= 0 || bp.windowCount > 0) return 1;
  // Copied because the message is written after the buffer is gone.
  std::string name = bp.name;
  unlink(ed, bp);
  for (Frame* fp = ed.frames; fp; fp = fp->next)
    if (fp->curBuffer == &bp) fp->curBuffer = fp->curWindow ? fp->curWindow->buffer : nullptr;
  delete &bp;
  if (!quiet) mlWrite(ed, 0, "[buffer %s killed]", name.c_str());
  return 1;
}

namespace {

// goto-line: line t (1-based) or the end of the buffer.
void placeAtLine(Buffer& bp, Window& wp, int32_t t, int col) {
  int32_t no = t - 1 < bp.lineCount ? t - 1 : bp.lineCount;
  Line* lp = lineAtNumber(bp, no);
  int off = col < 0 ? 0 : col > lp->length ? lp->length : col;
  wp.setDot(lp, no, off);
}

}  // namespace

// Runs its steps a second time only when the user accepts a reload at the end; by then
// BUF_CHECK_DISK is cleared, so the second pass does not ask again.
int showBuffer(Editor& ed, Window& wp, Buffer& bp) {
  for (;;) {
    bool reread = false;
    int32_t target = 0, targetMark = 0;
    int targetCol = -1, targetMarkCol = -1;
    // 1. Activate: read the file and choose its hook.
    if (bp.hasMode(Mode::Nact) && !(bp.state & BUF_NO_LOAD)) {
      if (bp.state & BUF_FROM_FILE) {
        // For a buffer about to be read, the saved positions are a request: a 1-based line and a
        // column, with 0 meaning none. They are taken out first, since their lines do not exist
        // until the file is in.
        target = bp.savedDotLineNo;
        targetCol = bp.savedDotOffset;
        targetMark = bp.savedMarkLineNo;
        targetMarkCol = bp.savedMarkOffset;
        bp.savedDotLineNo = bp.savedMarkLineNo = 0;
        bp.savedDotOffset = bp.savedMarkOffset = 0;
        readFileIntoBuffer(ed, bp, bp.fileName);
        if (wp.buffer == &bp) {
          // Marks that wp already showed bp. Step 3 then does not save wp's positions over the
          // fresh ones, and step 5 brings the other windows on bp into line.
          reread = true;
          wp.setDot(bp.firstLine(), 0, 0);
        }
      }
      // Cleared before the hook runs, so that a hook which shows this buffer does not read the
      // file again.
      bp.modes.clear(Mode::Nact);
      if (!(bp.state & BUF_NO_HOOK)) {
        chooseFileHook(ed, bp);
        if (!bufferExists(ed, &bp)) return 0;
      }
    }
    // 2. The ehook of the buffer being left.
    Buffer* old = wp.buffer;
    bool isCurrent = &wp == ed.curWindow();
    if (isCurrent && !reread && old && old->ehook >= 0) {
      executeCommand(ed, old->ehook, 0, 1);
      // Stops before any window count has changed, because the counts below assume that wp still
      // shows old.
      if (wp.buffer != old) return mlWrite(ed, ML_ABORT, "[Error: Buffer ehook has altered windows]");
    }
    // 3. Leave the old buffer.
    if (old) {
      old->historyStamp = ++ed.historyCounter;
      old->state &= static_cast<uint8_t>(~BUF_NO_LOAD);
      // When a sole window shows its own buffer again, the count goes 1, 0, 1: the positions are
      // saved here and taken back in step 5, so nothing moves.
      if (--old->windowCount == 0 && !reread) savePositions(*old, wp);
    }
    // 4. Show the new one.
    wp.buffer = &bp;
    wp.scroll = wp.lineScroll = 0;
    wp.updateFlags |= 0x1c30;
    if (isCurrent) ed.curFrame->curBuffer = &bp;
    // 5. Positions.
    if (++bp.windowCount == 1 || reread) {
      wp.topLineNo = bp.savedTopLineNo;
      wp.setDot(bp.savedDotLine, bp.savedDotLineNo, bp.savedDotOffset);
      wp.setMark(bp.savedMarkLine, bp.savedMarkLineNo, bp.savedMarkOffset);
      if (target > 0) {
        // The mark is placed first because placeAtLine moves the dot, which is then copied to the
        // mark; the real dot follows.
        if (targetMark > 0) {
          placeAtLine(bp, wp, targetMark, targetMarkCol);
          wp.setMark(wp.dotLine, wp.dotLineNo, wp.dotOffset);
        }
        placeAtLine(bp, wp, target, targetCol);
      }
      if (reread) {
        forEachWindow(ed, [&](Window& w) {
          if (&w == &wp || w.buffer != &bp) return;
          w.topLineNo = wp.topLineNo;
          w.setDot(wp.dotLine, wp.dotLineNo, wp.dotOffset);
          w.setMark(wp.markLine, wp.markLineNo, wp.markOffset);
          w.updateFlags |= UPD_ALL;
        });
      }
    } else if (&bp != old) {
      Window* other = nullptr;
      forEachWindow(ed, [&](Window& w) {
        if (!other && &w != &wp && w.buffer == &bp) other = &w;
      });
      if (other) {
        wp.topLineNo = other->topLineNo;
        wp.setDot(other->dotLine, other->dotLineNo, other->dotOffset);
        wp.setMark(other->markLine, other->markLineNo, other->markOffset);
      }
    }
    // 6. The bhook.
    if (isCurrent && bp.bhook >= 0) executeCommand(ed, bp.bhook, 0, 1);
    // 7. A buffer found again: has its file changed on disk?
    if ((bp.state & BUF_CHECK_DISK) && !(bp.state & BUF_NO_LOAD)) {
      bp.state &= static_cast<uint8_t>(~BUF_CHECK_DISK);
      FileStat fs;
      bool changed = bp.hasFile() && statFile(ed, bp.fileName, 0, &fs) == FK_REGULAR && bp.diskStateDiffers(fs.info);
      if (!changed) return mlWrite(ed, 0, "[Old buffer]");
      updateScreen(ed, true);
      if (!bp.hasMode(Mode::Dir) && ml_yes_no(ed, "File changed on disk, reload") <= 0) return 1;
      int32_t lineNo = wp.dotLineNo + 1;
      if (clearBuffer(ed, bp) <= 0) return 1;
      // Set after clearBuffer, which resets the saved positions and turns Nact on; together these
      // make the next pass read the file and return to the line.
      bp.state |= BUF_FROM_FILE;
      bp.savedDotLineNo = lineNo;
      continue;
    }
    return 1;
  }
}

}  // namespace jo
