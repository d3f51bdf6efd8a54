// Line editing primitives.
#include "text/line_edit.hh"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/editor.hh"
#include "core/file_service.hh"
#include "core/loop.hh"
#include "core/message_writer.hh"
#include "core/out_of_memory.hh"
#include "core/questions.hh"
#include "platform/platform.hh"
#include "text/kill_ring.hh"
#include "text/narrow.hh"
#include "text/text_surgery.hh"
#include "text/undo.hh"

namespace jo {
namespace {

constexpr uint16_t kLowFour = 0x000f;
constexpr uint16_t kFromSplitLine = 0xffe0;  // narrow marker, protection, user bits, scheme

uint16_t u16(int v) { return static_cast<uint16_t>(v); }

// Points everything that held old at nl: ring links, window dots and marks,
// the buffer's saved positions and anchors.
void redirectLine(Editor& ed, Buffer& bp, Line* old, Line* nl) {
  // nl must already carry old's next and prev; here the neighbours are pointed at it. old itself
  // is not freed.
  nl->prev->next = nl;
  nl->next->prev = nl;
  forBufferWindows(ed, &bp, [&](Window& w) {
    if (w.dotLine == old) w.dotLine = nl;
    if (w.markLine == old) w.markLine = nl;
  });
  keepSavedLine(bp, old, nl);
  if (old->flags & LINE_ANCHORS)
    for (Anchor* a = bp.anchors; a; a = a->next)
      if (a->line == old) a->line = nl;
}

// Anchors of from, once two texts are joined on to: those beyond q keep
// their place in the text (offset + o - q), the others collapse to o.
void joinAnchors(Buffer& bp, Line* from, Line* to, int q, int o) {
  // With o = 4 and q = 10, an anchor at 13 moves to 7 and one at 6 moves to 4.
  if (!(from->flags & LINE_ANCHORS)) return;
  // The flags are cleared before the loop and set again for each anchor met, which also works when
  // from and to are the same line.
  from->flags &= u16(~LINE_ANCHORS);
  for (Anchor* a = bp.anchors; a; a = a->next) {
    if (a->line != from) continue;
    int off = static_cast<int>(a->offset);
    a->offset = static_cast<uint32_t>(off > q ? off + o - q : o);
    a->line = to;
    to->flags |= anchorLineFlag(a->id);
  }
}

bool fileNewerOnDisk(Editor& ed, const Buffer& bp) {
  // With no file, or no disk state recorded for it, there is nothing to compare and the answer is
  // no.
  if (!bp.hasFile() || (bp.fileTime == -1 && !bp.fileInfo.exists())) return false;
  return bp.diskStateDiffers(ed.platform.fileStatus().status(bp.fileName, true));
}

}  // namespace

// Sets the length of a line whose text is already in its final place. It may move the line to a
// smaller block and free the old one, so callers must go on with the returned pointer.
Line* lineSetLength(Editor& ed, Buffer& bp, Line* lp, int n) {
  // length + spare is the capacity, and spare is a single byte. A line of length 300 with spare 10
  // cut to 20 would need a spare of 290, so it gets a new block.
  int room = lp->length + lp->spare - n;
  if (room < 0) return lp;  // the text cannot be in place; callers never ask this
  if (room < 256) {
    lp->length = u16(n);
    lp->spare = static_cast<uint8_t>(room);
    lp->text()[n] = '\0';
    return lp;
  }
  Line* nl = lineAlloc(n, true);
  if (!nl) {
    // Keeping the oversized block loses nothing.
    lp->length = u16(n);
    // The largest value the byte holds. The block is really bigger, so capacity is understated and
    // never overrun.
    lp->spare = 255;
    lp->text()[n] = '\0';
    return lp;
  }
  std::memcpy(nl->text(), lp->text(), n);
  nl->flags = lp->flags;
  nl->next = lp->next;
  nl->prev = lp->prev;
  // Windows, anchors and saved positions must leave the old line before it is freed.
  redirectLine(ed, bp, lp, nl);
  lineFree(lp);
  return nl;
}

// MA_UPTO selects offsets up to p, MA_BEYOND those past it, and neither selects all. With
// MA_BEYOND | MA_ADD, p = 4 and d = 3, an anchor at 5 moves to 8 and one at 4 stays. MA_CLAMP
// pulls unselected anchors that lie past p + d back to it.
void moveAnchors(unsigned mode, Buffer& bp, Line* from, Line* to, int p, int d) {
  if (!(from->flags & LINE_ANCHORS)) return;
  // Rebuilt from the anchors that turn out to stay, so from loses a kind only when its last anchor
  // of that kind has gone. from and to may be the same line.
  from->flags &= u16(~LINE_ANCHORS);
  for (Anchor* a = bp.anchors; a; a = a->next) {
    if (a->line != from) continue;
    int off = static_cast<int>(a->offset);
    bool selected =
        !(mode & (MA_UPTO | MA_BEYOND)) || ((mode & MA_BEYOND) && off > p) || ((mode & MA_UPTO) && off <= p);
    uint16_t kind = anchorLineFlag(a->id);
    if (selected) {
      a->line = to;
      if (mode & MA_SET)
        off = d;
      else if (mode & MA_ADD)
        off += d;
      a->offset = static_cast<uint32_t>(off < 0 ? 0 : off);
      to->flags |= kind;
    } else if ((mode & MA_CLAMP) && p + d < off) {
      a->line = to;
      a->offset = static_cast<uint32_t>(p + d);
      to->flags |= kind;
    } else {
      from->flags |= kind;
    }
  }
}

// Must run before a command changes text. Only the first change goes through the disk question,
// Mode::Edit and undoUnchanged; later calls just check View mode and schedule the auto-save.
int mustBeEditable(Editor& ed) {
  Buffer* bp = ed.curBuffer();
  if (bp->hasMode(Mode::View)) return mlWrite(ed, ML_ABORT, "[Command illegal in VIEW mode]");
  if (!bp->hasMode(Mode::Edit)) {
    if (!bp->isInternal() && fileNewerOnDisk(ed, *bp)) {
      if (ml_yes_no(ed, "File changed on disk, really edit") != 1) {
        abortCommand(ed, 1, 1);
        return -1;
      }
    }
    bp->modes.set(Mode::Edit);
    forEachWindow(ed, [](Window& w) { w.updateFlags |= UPD_MODE; });
    undoUnchanged(ed);
  }
  // Again after each auto-save, which clears the deadline.
  scheduleAutoSave(ed, *bp);
  return 1;
}

void lineChanged(Editor& ed, Window& w, uint32_t updateFlags) {
  Window* cw = &w;
  cw->dotLine->flags |= LINE_CHANGED;
  Buffer* bp = cw->buffer;
  // With one window on the buffer, w is that window, and the walk over all windows is saved.
  if (bp->windowCount == 1) {
    cw->updateFlags |= updateFlags;
    return;
  }
  forBufferWindows(ed, bp, [&](Window& w) { w.updateFlags |= updateFlags; });
}

// Opens n bytes at the dot and returns their address. Their content is undefined, so the caller
// must fill them at once. Returns null when the line would grow too long or memory runs out.
char* insertGap(Editor& ed, Window& w, int n) {
  Window* cw = &w;
  Buffer* bp = cw->buffer;
  Line* lp = cw->dotLine;
  int b = cw->dotOffset;
  if (int64_t{lp->length} + n > kMaxLineLength) {
    mlWrite(ed, 0, "[Line too long!]");
    return nullptr;
  }
  Line* nl = lp;
  // The head line holds no text, so inserting there makes a real line before it. That line takes
  // over the head's number, and its dots and marks follow below.
  if (lp == bp->head) {
    nl = lineAlloc(n, true);
    if (!nl) return reportOutOfMemory(ed), nullptr;
    linkBefore(bp->head, nl);
    if (bp->lineCount == 0) bp->state |= BUF_END_IMPLIED;
    ++bp->lineCount;
    nl->flags = u16((bp->head->flags & ~LINE_ANCHORS) | LINE_CHANGED);
    bp->head->flags &= 0x0fff;
    moveAnchors(MA_UPTO, *bp, bp->head, nl, 0, 0);
    b = 0;
    // The new line's end is an inserted character; the head line follows it.
    undoInsertedAt(ed, *bp, cw->dotLineNo + 1, 0, 1);
  } else if (n > lp->spare) {
    nl = lineAlloc(lp->length + n, true);
    if (!nl) return reportOutOfMemory(ed), nullptr;
    std::memcpy(nl->text(), lp->text(), b);
    // The extra byte is the zero that ends each line's text.
    std::memcpy(nl->text() + b + n, lp->text() + b, lp->length - b + 1);
    nl->flags = u16((lp->flags & ~LINE_ANCHORS) | LINE_CHANGED);
    nl->next = lp->next;
    nl->prev = lp->prev;
    lp->prev->next = nl;
    lp->next->prev = nl;
    // Two calls in this order: anchors past the gap move on by n first, then those left on the old
    // line go over with their offsets unchanged.
    moveAnchors(MA_BEYOND | MA_ADD, *bp, lp, nl, b, n);
    moveAnchors(0, *bp, lp, nl, 0, 0);
    if (bp->windowCount > 0) keepSavedLine(*bp, lp, nl);
  } else {
    char* t = lp->text();
    std::memmove(t + b + n, t + b, lp->length - b + 1);
    lp->length = u16(lp->length + n);
    lp->spare = static_cast<uint8_t>(lp->spare - n);
    lp->flags |= LINE_CHANGED;
    moveAnchors(MA_BEYOND | MA_ADD, *bp, lp, lp, b, n);
  }
  bool newLine = lp == bp->head;
  // A dot at the gap moves past it, while a mark there stays. With 3 bytes inserted at 5, the dot
  // goes from 5 to 8 and the mark stays at 5, so the new text lies between them.
  forEachDot(ed, *bp, [&](Line*& line, int32_t&, uint16_t& off) {
    if (line != lp) return;
    line = nl;
    if (off >= b) off = u16(off + n);
  });
  forEachMark(ed, *bp, [&](Line*& line, int32_t&, uint16_t& off) {
    if (line != lp) return;
    line = nl;
    if (off > b) off = u16(off + n);
  });
  // Only now does nothing in a window point at the old block. The head line is never freed.
  if (nl != lp && !newLine) lineFree(lp);
  int32_t no = cw->dotLineNo;
  logChange(*bp, no, no, newLine ? 1 : 0);
  verifyText(ed, *bp, "insertGap");
  return nl->text() + b;
}

int insertChars(Editor& ed, Window& w, int n, int c) {
  if (n <= 0) return 1;
  lineChanged(ed, w, kUpdRepeated);
  char* gap = insertGap(ed, w, n);
  if (!gap) return 0;
  std::memset(gap, c, n);
  return 1;
}

// A newline among the bytes goes in as an ordinary character; splitting into lines is insertText's
// work.
int insertBytes(Editor& ed, Window& w, std::string_view bytes) {
  if (bytes.empty()) return 1;
  lineChanged(ed, w, kUpdOneLine);
  char* gap = insertGap(ed, w, static_cast<int>(bytes.size()));
  if (!gap) return 0;
  std::memcpy(gap, bytes.data(), bytes.size());
  return 1;
}

int splitLine(Editor& ed, Window& w, unsigned flags) {
  Window* cw = &w;
  Buffer* bp = cw->buffer;
  Line* L = cw->dotLine;
  int b = cw->dotOffset;
  int t = L->length - b;
  uint16_t F = L->flags;
  if (F & LINE_PROTECTED) {
    if (!(flags & INS_RESTORE)) return mlWrite(ed, ML_ABORT, "[Protected Line!]");
  } else {
    // INS_RESTORE has a meaning only for protected lines; on others the split goes the ordinary
    // way.
    flags = 0;
  }
  lineChanged(ed, w, kUpdLines);
  Line *first, *second;
  // Copies the smaller part to the new line, leaning towards the tail. At 50 in a line of 100, 82
  // >= 50 and the tail moves; at 10, 42 < 90 and the front is copied. At offset 0 an empty line
  // goes in before L.
  if (b > 0 && b + 32 >= t) {
    Line* N = lineAlloc(t, true);
    if (!N) return reportOutOfMemory(ed);
    std::memcpy(N->text(), L->text() + b, t);
    linkAfter(L, N);
    moveAnchors(MA_BEYOND | MA_ADD, *bp, L, N, b, -b);
    L = lineSetLength(ed, *bp, L, b);
    first = L;
    second = N;
  } else {
    Line* N = lineAlloc(b, true);
    if (!N) return reportOutOfMemory(ed);
    std::memcpy(N->text(), L->text(), b);
    linkBefore(L, N);
    std::memmove(L->text(), L->text() + b, t + 1);
    L = lineSetLength(ed, *bp, L, t);
    if (b > 0 || !(flags & INS_RESTORE)) {
      // Anchors at or before the break go to the new first line. Those left on L lie past the
      // break and move back by b.
      moveAnchors(MA_UPTO, *bp, L, N, b, 0);
      if (b > 0) moveAnchors(MA_ADD, *bp, L, L, 0, -b);
    }
    first = N;
    second = L;
  }
  if (b > 0 || !(flags & INS_RESTORE)) {
    // The upper flags of the split line stay with the first half; the second starts without them.
    first->flags = u16((first->flags & kLowFour) | (F & kFromSplitLine) | LINE_CHANGED);
    second->flags = u16((second->flags & kLowFour) | LINE_CHANGED);
  }
  // The first half now ends in a line break, so a missing line end can only belong to the second.
  first->flags &= u16(~LINE_NO_EOL);
  if (F & LINE_NO_EOL) second->flags |= LINE_NO_EOL;
  second->flags |= LINE_CHANGED;

  int32_t s = cw->dotLineNo;
  forEachTopLine(ed, *bp, [&](int32_t& top) {
    if (top > s) ++top;
  });
  // A dot at the break goes with the text after it, a mark stays before.
  auto fix = [&](Line*& line, int32_t& no, uint16_t& off, bool before) {
    if (no > s) {
      ++no;
    } else if (no == s) {
      if (before) {
        line = first;
      } else {
        line = second;
        no = s + 1;
        off = u16(off - b);
      }
    }
  };
  // With a break at 5, a dot at 5 goes to offset 0 of the next line, while a mark at 5 stays at
  // the end of the first.
  forEachDot(ed, *bp, [&](Line*& line, int32_t& no, uint16_t& off) { fix(line, no, off, no == s && off < b); });
  forEachMark(ed, *bp, [&](Line*& line, int32_t& no, uint16_t& off) { fix(line, no, off, no == s && off <= b); });
  ++bp->lineCount;
  logChange(*bp, s, s + 1, 1);
  verifyText(ed, *bp, "splitLine");
  return 1;
}

// Inserting "ab\ncd\nef" inside a line takes both paths: "ab" goes in with a split, which leaves
// the dot at a line start, "cd" becomes a whole line, and "ef" is inserted as bytes. The count is
// 3 + 3 + 2 = 8. After a failure it covers what did go in.
int insertText(Editor& ed, Window& w, std::string_view text, unsigned flags, bool* failed) {
  Window* cw = &w;
  Buffer* bp = cw->buffer;
  int count = 0;
  bool ok = true;
  int k = 0;      // lines made by the fast path
  int32_t a = 0;  // number of the first of them
  Line* firstNew = nullptr;
  Line* dotLine = nullptr;
  size_t pos = 0;
  for (;;) {
    size_t nl = (flags & INS_NL_PLAIN) ? std::string_view::npos : text.find('\n', pos);
    if (nl == std::string_view::npos) break;
    std::string_view seg = text.substr(pos, nl - pos);
    pos = nl + 1;
    if (seg.size() > static_cast<size_t>(kMaxLineLength)) {
      mlWrite(ed, 0, "[Line too long!]");
      ok = false;
      break;
    }
    if (cw->dotOffset != 0) {
      if (!insertBytes(ed, w, seg) || splitLine(ed, w, flags) <= 0) {
        ok = false;
        break;
      }
    } else {
      // At a line start whole lines go in before the dot line.
      Line* dl = cw->dotLine;
      // The segment has no newline and fits the limit, so exactly one line is expected; anything
      // else means memory ran out.
      if (addLinesBefore(dl, seg) != 1) {
        reportOutOfMemory(ed);
        ok = false;
        break;
      }
      Line* made = dl->prev;
      if (k == 0) {
        a = cw->dotLineNo;
        firstNew = made;
        dotLine = dl;
        if (!(flags & INS_RESTORE)) {
          // Anchors at the start of the dot line move to the first new line, so that they stay
          // before the inserted text.
          moveAnchors(MA_UPTO, *bp, dl, made, 0, 0);
          // The line end stays where it was: the dot line keeps LINE_NO_EOL.
          made->flags = u16((made->flags & kLowFour) | (dl->flags & kFromSplitLine) | LINE_CHANGED);
          dl->flags &= 0x001f;
        }
      }
      ++k;
    }
    count += static_cast<int>(seg.size()) + 1;
  }
  if (k > 0) {
    // Line numbers are corrected once for all k lines. This runs after a failure too, since those
    // lines are already linked, and before the last piece, whose insertion relies on the dot's
    // line number.
    bp->lineCount += k;
    forEachTopLine(ed, *bp, [&](int32_t& top) {
      if (top > a) top += k;
    });
    forEachDot(ed, *bp, [&](Line*&, int32_t& no, uint16_t&) {
      if (no >= a) no += k;
    });
    // A mark at the start of the dot line stays before the new text: it moves to the first new
    // line and keeps its number.
    forEachMark(ed, *bp, [&](Line*& line, int32_t& no, uint16_t& off) {
      if (line == dotLine && off == 0)
        line = firstNew;
      else if (no >= a)
        no += k;
    });
    forBufferWindows(ed, bp, [&](Window& w) { w.updateFlags |= kUpdLines; });
    logChange(*bp, a, a + k, k);
  }
  if (ok && pos < text.size()) {
    std::string_view seg = text.substr(pos);
    if (seg.size() > static_cast<size_t>(kMaxLineLength)) {
      mlWrite(ed, 0, "[Line too long!]");
      ok = false;
    } else if (!insertBytes(ed, w, seg)) {
      ok = false;
    } else {
      count += static_cast<int>(seg.size());
    }
  }
  if (failed) *failed = !ok;
  verifyText(ed, *bp, "insertText");
  return count;
}

// Returns how many characters could not be deleted: 0 is full success, n means nothing was. Each
// line end counts as one character, and the deleted text is appended to out if given.
int deleteChars(Editor& ed, Window& w, int n, std::string* out) {
  if (n <= 0) return 0;
  Window* cw = &w;
  Buffer* bp = cw->buffer;
  Line* head = bp->head;
  Line* A = cw->dotLine;
  int o = cw->dotOffset;
  int32_t a = cw->dotLineNo;
  if (A == head) return n;

  if (n <= A->length - o) {
    if (out) out->append(A->text() + o, n);
    char* t = A->text();
    std::memmove(t + o, t + o + n, A->length - o - n + 1);
    Line* L = lineSetLength(ed, *bp, A, A->length - n);
    L->flags |= LINE_CHANGED;
    // Deleting 5 at offset 4 passes p = 9 and d = -5: an anchor at 12 moves to 7, and one at 7,
    // inside the deleted text, is clamped to 4.
    moveAnchors(MA_BEYOND | MA_ADD | MA_CLAMP, *bp, L, L, o + n, -n);
    auto fix = [&](uint16_t& off) {
      if (off > o) off = u16(off - n < o ? o : off - n);
    };
    auto onLine = [&](Line*& line, int32_t&, uint16_t& off) {
      if (line == L) fix(off);
    };
    forEachDot(ed, *bp, onLine);
    forEachMark(ed, *bp, onLine);
    forBufferWindows(ed, bp, [&](Window& w) { w.updateFlags |= kUpdOneLine; });
    logChange(*bp, a, a, 0);
    verifyText(ed, *bp, "deleteChars");
    return 0;
  }

  Line* B = A;
  int pos = o;
  int rem = n;
  int32_t e = a;
  // Each step uses up the rest of a line and its end. For "abc" and "defg", 5 characters from
  // offset 1 leave rem = 2 on the second line, and the joined result is "afg".
  while (rem > B->length - pos) {
    if (B == head) break;
    rem -= B->length - pos + 1;
    B = B->next;
    pos = 0;
    ++e;
  }
  int left = 0, q = pos + rem;
  if (B == head) {
    left = rem;
    q = 0;
    // Whole lines up to the end go, with the line end typing once brought.
    if (o == 0) bp->state &= static_cast<uint8_t>(~BUF_END_IMPLIED);
    if (o > 0) {
      // The head line stays: the last line keeps its end.
      B = head->prev;
      --e;
      q = B->length;
      // The last line's end is not deleted, so it counts as left over. If that brings the end back
      // to the first line, the one-line case above does the work.
      ++left;
      if (B == A) return deleteChars(ed, w, A->length - o, out) + left;
    }
  }
  int tail = B->length - q;
  // A joined line over the limit is refused before any text has moved.
  if (o > 0 && o + tail > kMaxLineLength) return n;

  // Collected before the join, which overwrites the text.
  if (out) {
    for (Line* lp = A;; lp = lp->next) {
      int from = lp == A ? o : 0;
      int to = lp == B ? q : lp->length;
      out->append(lp->text() + from, to - from);
      if (lp == B) break;
      out->push_back('\n');
    }
  }

  Line* J;
  constexpr uint16_t kFromFirst = LINE_SCHEME_MASK | LINE_NARROW_MARKER;
  if (o > 0) {
    int jl = o + tail;
    // The first line's block is reused if it has room for the join, then the last line's, and only
    // then is a new one allocated.
    if (A->length + A->spare >= jl) {
      std::memcpy(A->text() + o, B->text() + q, tail + 1);
      // The joined line ends where B ended, so it takes B's LINE_NO_EOL; scheme and narrow marker
      // stay those of the first line.
      uint16_t eol = B->flags & LINE_NO_EOL;
      J = lineSetLength(ed, *bp, A, jl);
      J->flags = u16((J->flags & ~LINE_NO_EOL) | eol);
      A = J;
    } else if (B->length + B->spare >= jl) {
      // The tail must move first: for o > q, copying the front would overwrite it.
      std::memmove(B->text() + o, B->text() + q, tail + 1);
      std::memcpy(B->text(), A->text(), o);
      J = lineSetLength(ed, *bp, B, jl);
      J->flags = u16((J->flags & ~kFromFirst) | (A->flags & kFromFirst));
      B = J;
    } else {
      J = lineAlloc(jl, true);
      if (!J) return reportOutOfMemory(ed), n;
      std::memcpy(J->text(), A->text(), o);
      std::memcpy(J->text() + o, B->text() + q, tail);
      J->flags = u16((A->flags & kFromFirst) | (B->flags & LINE_NO_EOL) | LINE_CHANGED);
      // Linked after B, outside the range from A to B, so the loops below can still walk that
      // range and drop all of it.
      linkAfter(B, J);
    }
  } else {
    std::memmove(B->text(), B->text() + q, tail + 1);
    // The head line is never resized or replaced.
    J = B == head ? B : lineSetLength(ed, *bp, B, tail);
    B = J;
  }

  // Anchors and lines from A up to B end on the joined line.
  if (J != A)
    moveAnchors(MA_UPTO | MA_CLAMP, *bp, A, J, o, 0);
  else
    moveAnchors(MA_BEYOND | MA_SET, *bp, A, A, o, o);
  for (Line* lp = A->next; lp != B; lp = lp->next) moveAnchors(MA_SET, *bp, lp, J, 0, o);
  if (B != A) joinAnchors(*bp, B, J, q, o);

  Line* firstGone = J == A ? A->next : A;
  Line* stop = J == B ? B : B->next;
  for (Line* lp = firstGone; lp != stop;) {
    // Read before lineFree, which ends the use of lp.
    Line* nx = lp->next;
    if (lp != J) {
      unlinkLine(lp);
      if (bp->windowCount > 0) keepSavedLine(*bp, lp, J);
      lineFree(lp);
    }
    lp = nx;
  }
  J->flags |= LINE_CHANGED;
  bp->lineCount -= e - a;

  auto fix = [&](Line*& line, int32_t& no, uint16_t& off) {
    if (no > e) {
      no -= e - a;
    } else if (no == e && off > q) {
      line = J;
      no = a;
      off = u16(off + o - q);
    } else if (no == a && off <= o) {
      line = J;
    } else if (no >= a) {
      line = J;
      no = a;
      off = u16(o);
    }
  };
  forEachTopLine(ed, *bp, [&](int32_t& top) {
    if (top > e) top -= e - a;
  });
  forEachDot(ed, *bp, fix);
  forEachMark(ed, *bp, fix);
  forBufferWindows(ed, bp, [&](Window& w) { w.updateFlags |= kUpdLines; });
  logChange(*bp, a, a, a - e);
  verifyText(ed, *bp, "deleteChars");
  return left;
}

// Settles what can be deleted, records kill and undo, and leaves the removal to deleteChars. The
// result is 0 when less than asked for was deleted, except for a lone last line end.
int deleteText(Editor& ed, Window& w, int n, unsigned flags) {
  if (n == 0) return 1;
  Window* cw = &w;
  Buffer* bp = cw->buffer;
  if (n < 0 || cw->dotLine == bp->head) return 0;
  Line* dl = cw->dotLine;
  int o = cw->dotOffset;

  // Find the end point; the last line's end is deleted only with the line.
  Line* lp;
  int pos, rem, overshoot;
  Line* endLine;
  int endOff;
findEnd:
  lp = dl, pos = o, rem = n, overshoot = 0;
  for (;;) {
    int avail = lp->length - pos;
    if (rem <= avail) {
      endLine = lp;
      endOff = pos + rem;
      break;
    }
    rem -= avail;
    if (lp->next == bp->head) {
      // From offset 2 of a last line "hello", 4 characters overshoot by 1: "llo" goes and the
      // result is still 1. Asking for 5 overshoots by 2 and gives 0.
      overshoot = rem - (o == 0 ? 1 : 0);
      if (o == 0) {
        endLine = bp->head;
        endOff = 0;
      } else {
        endLine = lp;
        endOff = lp->length;
      }
      break;
    }
    --rem;
    lp = lp->next;
    pos = 0;
  }
  // Text hidden by a narrow inside the range goes with the rest; the hidden
  // tail after the buffer's end is not inside it.
  if (endLine != dl && bp->narrows) {
    Line* last = endLine == bp->head ? endLine->prev : endLine;
    Line* was = dl;
    if (long got = openNarrowsInRange(ed, *bp, dl, last, true, o == 0); got || dl != was) {
      // A range that started on a marker line now starts where it stood.
      if (dl != was) o = 0;
      // The text brought back now lies inside the range, so the count grows by it and the end
      // point has to be found again.
      n += static_cast<int>(got);
      goto findEnd;
    }
  }
  // Protection applies to joining lines. Whole lines, from one line start to another, may still
  // go, and so may text within one line.
  if (endLine != dl &&
      (((dl->flags & LINE_PROTECTED) && o != 0) || ((endLine->flags & LINE_PROTECTED) && !(o == 0 && endOff == 0))))
    return mlWrite(ed, ML_ERROR, "[Protected Line!]");
  int result = 1;
  if (overshoot > 0) {
    n -= overshoot;
    result = overshoot == 1 ? 1 : 0;
  }
  if (endLine != dl && endLine != bp->head && o > 0 && o + endLine->length - endOff > kMaxLineLength) {
    mlWrite(ed, 0, "[Line too long!]");
    // Takes back the part on the last line and the line end before it, so the deletion stops
    // without joining the two lines.
    n -= endOff + 1;
    result = 0;
  }
  if (n <= 0) return result;

  std::string* block = nullptr;
  if (flags & DEL_KILL) {
    if (!((ed.exec.lastFlag | ed.exec.thisFlag) & CFLAG_KILL)) startKill(ed);
    ed.exec.thisFlag |= CFLAG_KILL;
    block = killBlock(ed);
  }
  // Undo is recorded while the text is still in place.
  if (flags & DEL_UNDO) {
    if (n == 1 && !(flags & DEL_STRING))
      undoDeletedChar(ed, w);
    else
      undoDeleteString(ed, w, n);
  }
  return deleteChars(ed, w, n, block) ? 0 : result;
}

// From here on, the same functions for the current buffer or window.
Line* lineSetLength(Editor& ed, Line* lp, int n) { return lineSetLength(ed, *ed.curBuffer(), lp, n); }
void lineChanged(Editor& ed, uint32_t updateFlags) { lineChanged(ed, *ed.curWindow(), updateFlags); }
char* insertGap(Editor& ed, int n) { return insertGap(ed, *ed.curWindow(), n); }
int insertChars(Editor& ed, int n, int c) { return insertChars(ed, *ed.curWindow(), n, c); }
int insertBytes(Editor& ed, std::string_view bytes) { return insertBytes(ed, *ed.curWindow(), bytes); }
int splitLine(Editor& ed, unsigned flags) { return splitLine(ed, *ed.curWindow(), flags); }
int insertText(Editor& ed, std::string_view text, unsigned flags, bool* failed) {
  return insertText(ed, *ed.curWindow(), text, flags, failed);
}
int deleteChars(Editor& ed, int n, std::string* out) { return deleteChars(ed, *ed.curWindow(), n, out); }
int deleteText(Editor& ed, int n, unsigned flags) { return deleteText(ed, *ed.curWindow(), n, flags); }

// Returns the number of lines made: "a\nb\n" gives 2, and an empty text gives 1 empty line. If
// memory runs out, the lines made so far stay linked. Line counts, dots and marks are left to the
// caller.
int addLinesBefore(Line* lp, std::string_view text) {
  int made = 0;
  size_t start = 0;
  for (;;) {
    size_t nl = text.find('\n', start);
    std::string_view piece = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (nl == std::string_view::npos && piece.empty() && made > 0) break;
    // Longer pieces are cut at the line limit; the rest follows on new lines.
    do {
      size_t len = piece.size() > static_cast<size_t>(kMaxLineLength) ? kMaxLineLength : piece.size();
      Line* nlp = lineAlloc(static_cast<int>(len), false);
      if (!nlp) return made;
      std::memcpy(nlp->text(), piece.data(), len);
      linkBefore(lp, nlp);
      ++made;
      piece.remove_prefix(len);
    } while (!piece.empty());
    if (nl == std::string_view::npos) break;
    start = nl + 1;
    if (start == text.size()) break;
  }
  return made;
}

int setAnchor(Editor& ed, Buffer& bp, uint32_t id, Line* lp, int offset, bool quiet) {
  uint16_t kind = anchorLineFlag(id);
  for (Anchor* a = bp.anchors; a; a = a->next) {
    if (a->id != id) continue;
    if (!quiet) mlWrite(ed, 0, "[overwriting existing mark]");
    Line* old = a->line;
    a->line = lp;
    a->offset = static_cast<uint32_t>(offset);
    lp->flags |= kind;
    if (old != lp) {
      bool still = false;
      // The anchor has already moved, so the search finds only others. The old line keeps its flag
      // while another anchor of the same kind is on it.
      for (Anchor* b = bp.anchors; b && !still; b = b->next) still = b->line == old && anchorLineFlag(b->id) == kind;
      if (!still) old->flags &= u16(~kind);
    }
    return 1;
  }
  // The flag is set on the line only after the allocation has succeeded, so a failure leaves no
  // trace.
  auto* a = new (std::nothrow) Anchor{bp.anchors, lp, id, static_cast<uint32_t>(offset)};
  if (!a) return reportOutOfMemory(ed);
  bp.anchors = a;
  lp->flags |= kind;
  return 1;
}

// Returns false when no anchor has this id.
bool removeAnchor(Buffer& bp, uint32_t id) {
  for (Anchor** pp = &bp.anchors; *pp; pp = &(*pp)->next) {
    Anchor* a = *pp;
    if (a->id != id) continue;
    *pp = a->next;
    uint16_t kind = anchorLineFlag(id);
    bool still = false;
    // The anchor is out of the chain by now and cannot be found as a reason to keep the flag.
    for (Anchor* b = bp.anchors; b && !still; b = b->next) still = b->line == a->line && anchorLineFlag(b->id) == kind;
    if (!still) a->line->flags &= u16(~kind);
    delete a;
    return true;
  }
  return false;
}

// Copies n characters, counting each line end as one, and stops at the head line, so the result
// may be shorter. enter runs for each line stepped onto, the head included; what it appends does
// not count towards n.
std::string textFrom(const Buffer& bp, const Line* lp, int off, long n,
                     const std::function<void(const Line*, std::string&)>& enter) {
  std::string s;
  while (n > 0 && lp != bp.head) {
    long take = lp->length - off;
    if (take > n) take = n;
    s.append(lp->text() + off, static_cast<size_t>(take));
    n -= take;
    if (n == 0) break;
    s.push_back('\n');
    --n;
    lp = lp->next;
    off = 0;
    if (enter) enter(lp, s);
  }
  return s;
}

}  // namespace jo
