// Undo recording and the undo command.
#include "text/undo.hh"

#include <algorithm>
#include <new>

#include "core/commands.hh"
#include "core/dot_motion.hh"
#include "core/editor.hh"
#include "core/file_service.hh"
#include "core/loop.hh"
#include "core/message_writer.hh"
#include "core/out_of_memory.hh"
#include "core/utf8_chars.hh"
#include "text/line_edit.hh"
#include "text/narrow.hh"
#include "text/permute_lines.hh"
#include "text/text_state.hh"

namespace jo {
namespace {

// Records text changes as a list for each buffer, newest first, and plays them back. A recording
// function adds a record or grows the newest one, and those of one command are chained by
// UNDO_CONTINUES so that they are undone together. cmd::undo walks from new to old, and its
// position in TextState lets the next undo carry on. What it changes is itself recorded at the
// front of the list, so an undo can be undone. Each record is also on an editor-wide list, through
// which the TextState destructor frees it.
UndoRecord* allocRecord(Editor& ed) {
  auto* r = new (std::nothrow) UndoRecord;
  if (!r) return nullptr;
  r->allNext = ed.text.allUndo;
  if (ed.text.allUndo) ed.text.allUndo->allPrev = r;
  ed.text.allUndo = r;
  return r;
}

void releaseRecord(Editor& ed, UndoRecord* r) {
  // A record without a predecessor is the front of the editor-wide list, so the list head has to
  // move on.
  if (r->allPrev)
    r->allPrev->allNext = r->allNext;
  else
    ed.text.allUndo = r->allNext;
  if (r->allNext) r->allNext->allPrev = r->allPrev;
  delete r;
}

// Out of memory while recording: the list goes and undo mode with it.
void recordingFailed(Editor& ed, Buffer* bp) {
  // Later records would not fit the text if one were missing between them, so the whole list is
  // dropped rather than kept with a gap.
  freeUndo(ed, *bp);
  bp->modes.clear(Mode::Undo);
  forEachWindow(ed, [&](Window& w) {
    if (w.buffer == bp) w.updateFlags |= UPD_MODE;
  });
  reportOutOfMemory(ed);
}

UndoRecord* newUndoRecord(Editor& ed, Buffer* bp, uint8_t kind, int32_t lineNo, int offset) {
  UndoRecord* r = allocRecord(ed);
  if (!r) {
    recordingFailed(ed, bp);
    return nullptr;
  }
  r->lineNo = lineNo;
  r->offset = static_cast<uint16_t>(offset);
  r->kind = kind;
  // The first record of a command stays unflagged and ends the group. If a command makes three,
  // the newest two carry the flag: undo passes through them and stops after the oldest.
  if (bp->undoStamp == ed.exec.commandCount && bp->undoList)
    r->kind |= UNDO_CONTINUES;
  else
    bp->undoStamp = ed.exec.commandCount;
  r->next = bp->undoList;
  bp->undoList = r;
  return r;
}

UndoRecord* newAtDot(Editor& ed, const Window& w, uint8_t kind) {
  return newUndoRecord(ed, w.buffer, kind, w.dotLineNo, w.dotOffset);
}

UndoRecord* newAtDot(Editor& ed, uint8_t kind) { return newAtDot(ed, *ed.curWindow(), kind); }

// The newest record when it may still grow in this or a following command.
UndoRecord* runRecord(Editor& ed, Buffer* bp, uint8_t kind) {
  UndoRecord* r = bp->undoList;
  if (!r) return nullptr;
  if (r->kind == kind) return r;
  // A record that continues a command's group may grow only within that command. Growing it later
  // would tie the new text to the older group.
  if (r->kind == (kind | UNDO_CONTINUES) && bp->undoStamp == ed.exec.commandCount) return r;
  return nullptr;
}

// Recording does nothing when undo mode is off. A failed allocation inside fn, such as a growing
// text, ends recording for the buffer instead of leaving the command by an exception.
template <typename Fn>
void guarded(Editor& ed, Buffer* bp, Fn&& fn) {
  if (!bp || !bp->hasMode(Mode::Undo)) return;
  try {
    fn();
  } catch (const std::bad_alloc&) {
    recordingFailed(ed, bp);
  }
}

template <typename Fn>
void guarded(Editor& ed, Fn&& fn) {
  guarded(ed, ed.curBuffer(), std::forward<Fn>(fn));
}

// Puts the dot on a recorded position; records outlive text changes made
// without undo, so the position is kept inside the buffer.
void gotoRecorded(Editor& ed, int32_t lineNo, int offset) {
  Window* cw = ed.curWindow();
  gotoLineNumber(*cw, lineNo);
  int len = cw->dotLine->length;
  // A recorded offset of 12 on a line that now has 5 characters becomes 5.
  cw->dotOffset = static_cast<uint16_t>(std::clamp(offset, 0, len));
  cw->updateFlags |= UPD_MOVE;
}

void loadPosition(TextState& ts, UndoRecord* r) {
  ts.undoPos = r;
  if (!r) return;
  ts.undoCharsLeft = r->count;
  // For a replace-all record the progress is the number of places still to undo, counted down from
  // the last. For others it is the offset where the next step works.
  ts.undoProgress = (r->kind & UNDO_REPLACE_ALL) ? static_cast<int32_t>(r->placeCount()) : r->offset;
}

void undoSortRecord(Editor& ed, UndoRecord& r) {
  Buffer* bp = ed.curBuffer();
  Window* cw = ed.curWindow();
  int n = r.count;
  if (n <= 0 || static_cast<int>(r.order.size()) < n + 1) return;
  int32_t first = r.order[0];
  // The text may have changed without undo since the sort, so a range that no longer fits the
  // buffer is left as it is.
  if (first < 0 || first + n > bp->lineCount) return;
  // The lines go back where they were; the new record inverts this one.
  std::vector<int32_t> back(static_cast<size_t>(n), -1);
  for (int i = 0; i < n; ++i) {
    int32_t was = r.order[i + 1];
    // An index out of range or used twice is refused before any line moves. Otherwise back is the
    // inverse order: 2, 0, 1 becomes 1, 2, 0.
    if (was < 0 || was >= n || back[was] >= 0) return;
    back[was] = i;
  }
  gotoRecorded(ed, first, 0);
  if (permuteLines(ed, *cw, cw->dotLine, first, back, true) <= 0) return;
}

}  // namespace

TextState::~TextState() {
  while (allUndo) {
    UndoRecord* r = allUndo;
    allUndo = r->allNext;
    delete r;
  }
}

bool undoActive(Editor& ed) {
  Buffer* bp = ed.curBuffer();
  return bp && bp->hasMode(Mode::Undo);
}

void undoUnchanged(Editor& ed) {
  guarded(ed, [&] { newAtDot(ed, UNDO_UNCHANGED); });
}

void undoTypedChar(Editor& ed) {
  guarded(ed, [&] {
    Window* cw = ed.curWindow();
    UndoRecord* r = runRecord(ed, cw->buffer, UNDO_TYPED_RUN);
    // A run grows only from key to key: undo -2 skips a count to end it.
    Buffer* bp = cw->buffer;
    // A run last grown in command 20 may still grow in command 21, but at 22 a new record starts.
    if (r && bp->undoStamp + 1 < ed.exec.commandCount) r = nullptr;
    // The offset is where the dot stands after the typed character. Typing three characters from
    // the start of a line leaves offset 3 and count 3, and undo steps back from there.
    if (r && r->lineNo == cw->dotLineNo && r->offset + 1 == cw->dotOffset) {
      ++r->count;
      ++r->offset;
      bp->undoStamp = ed.exec.commandCount;
      return;
    }
    if (UndoRecord* n = newAtDot(ed, UNDO_TYPED_RUN)) n->count = 1;
  });
}

void undoDeletedChar(Editor& ed, const Window& w) {
  guarded(ed, w.buffer, [&] {
    const Window* cw = &w;
    Buffer* bp = cw->buffer;
    Line* lp = cw->dotLine;
    if (lp == bp->head) return;
    char c;
    // The character is read from the line, so this must run before the deletion.
    if (cw->dotOffset < lp->length)
      c = lp->at(cw->dotOffset);
    else if (lp->next == bp->head && cw->dotOffset > 0)
      return;  // the last line's end goes only with the line
    else
      c = '\n';
    UndoRecord* r = runRecord(ed, bp, UNDO_DELETED_RUN);
    if (!r) r = runRecord(ed, bp, UNDO_DELETED_RUN | UNDO_BACKWARDS);
    if (r && r->lineNo == cw->dotLineNo) {
      // Deleting forwards leaves the dot in place. Taking "b" and then "c" at offset 1 stores
      // "bc", and undo puts back "c" first, then "b", both at offset 1.
      if (r->offset == cw->dotOffset && !(r->kind & UNDO_BACKWARDS)) {
        r->text.push_back(c);
        ++r->count;
        bp->undoStamp = ed.exec.commandCount;
        return;
      }
      // Deleting backwards moves the dot left by one. Taking "c" at offset 2 and then "b" at 1
      // stores "cb" with offset 1. A record of one character has no direction yet, so either kind
      // of deletion may extend it.
      if (r->offset == cw->dotOffset + 1 && (r->count == 1 || (r->kind & UNDO_BACKWARDS))) {
        r->text.push_back(c);
        ++r->count;
        --r->offset;
        r->kind |= UNDO_BACKWARDS;
        bp->undoStamp = ed.exec.commandCount;
        return;
      }
    }
    if (UndoRecord* n = newAtDot(ed, w, UNDO_DELETED_RUN)) {
      n->text.assign(1, c);
      n->count = 1;
    }
  });
}

void undoDeletedChar(Editor& ed) { undoDeletedChar(ed, *ed.curWindow()); }

void undoReplacedChar(Editor& ed, const Window& w, int offset) {
  guarded(ed, w.buffer, [&] {
    Line* lp = w.dotLine;
    if (offset >= lp->length) return;
    // Each replacement is its own record, so one undo reverses a whole command.
    if (UndoRecord* n = newUndoRecord(ed, w.buffer, UNDO_OVERWRITE_RUN, w.dotLineNo, offset)) {
      n->text.assign(1, lp->at(offset));
      n->count = 1;
      // The position is kept as the one after the character, as for inserted text.
      ++n->offset;
    }
  });
}

void undoReplacedChar(Editor& ed) {
  const Window& w = *ed.curWindow();
  undoReplacedChar(ed, w, w.dotOffset);
}

void undoInserted(Editor& ed, int n) {
  if (n <= 0) return;
  guarded(ed, [&] {
    // The dot must already be after the new text, because undo goes back n characters from the
    // recorded position.
    if (UndoRecord* r = newAtDot(ed, UNDO_INSERTED)) r->count = n;
  });
}

void undoInsertedAt(Editor& ed, Buffer& bp, int32_t lineNo, int offset, int n) {
  guarded(ed, &bp, [&] {
    if (UndoRecord* r = newUndoRecord(ed, &bp, UNDO_INSERTED, lineNo, offset)) r->count = n;
  });
}

void undoInsertedAt(Editor& ed, int32_t lineNo, int offset, int n) {
  undoInsertedAt(ed, *ed.curBuffer(), lineNo, offset, n);
}

void undoDeletedAt(Editor& ed, Buffer& bp, int32_t lineNo, int offset, std::string text) {
  guarded(ed, &bp, [&] {
    if (UndoRecord* r = newUndoRecord(ed, &bp, UNDO_DELETED, lineNo, offset)) {
      // The size is taken before the move, which may leave text empty.
      r->count = static_cast<int32_t>(text.size());
      r->text = std::move(text);
    }
  });
}

void undoDeleteString(Editor& ed, const Window& w, int n) {
  if (n <= 0) return;
  guarded(ed, w.buffer, [&] {
    // The text is copied from the dot onwards, so the call has to come before the deletion. The
    // count is what was copied, even if that is less than n.
    std::string text = textFrom(*w.buffer, w.dotLine, w.dotOffset, n);
    if (UndoRecord* r = newAtDot(ed, w, UNDO_DELETED)) {
      r->count = static_cast<int32_t>(text.size());
      r->text = std::move(text);
    }
  });
}

void undoDeleteString(Editor& ed, int n) { undoDeleteString(ed, *ed.curWindow(), n); }

void undoDeleteTo(Editor& ed, const Position& to) {
  Window* cw = ed.curWindow();
  long n = 0;
  if (to.lineNo == cw->dotLineNo) {
    n = to.offset - cw->dotOffset;
  } else {
    const Line* lp = cw->dotLine;
    // The target must not lie before the dot. From offset 7 of a 10-character line, over a line of
    // 4, to offset 2 of the next, the sum is 4 + 5 + 2 = 11.
    n = lp->length - cw->dotOffset + 1;
    for (lp = lp->next; lp != to.line && lp != cw->buffer->head; lp = lp->next) n += lp->length + 1;
    n += to.offset;
  }
  undoDeleteString(ed, static_cast<int>(n));
}

void undoWiden(Editor& ed, int n) {
  guarded(ed, [&] {
    Buffer* bp = ed.curBuffer();
    UndoRecord* r = bp->undoList;
    if (!r || (r->kind & ~UNDO_CONTINUES) != UNDO_DELETED) return undoInserted(ed, n);
    Window* cw = ed.curWindow();
    // The deletion record becomes a replacement: text keeps what was removed, while position and
    // count now describe what was inserted. A tab replaced by 6 spaces has the text "\t" and count
    // 6. Undo removes the 6 and puts the tab back.
    r->lineNo = cw->dotLineNo;
    r->offset = cw->dotOffset;
    r->count = n;
    r->kind |= UNDO_INSERTED;
  });
}

void undoReplaceAll(Editor& ed, std::string_view replaced, int n, const UndoRecord* notInto) {
  guarded(ed, [&] {
    Buffer* bp = ed.curBuffer();
    Window* cw = ed.curWindow();
    bool sameCommand = bp->undoStamp == ed.exec.commandCount;
    UndoRecord* r = bp->undoList;
    constexpr uint8_t kKind = UNDO_REPLACE_ALL | UNDO_INSERTED | UNDO_DELETED;
    // The record being undone is passed as notInto, so that it does not take in new places while
    // its own are still being read. At 65535 places a new record starts.
    bool joins = r && r != notInto && (r->kind & ~UNDO_CONTINUES) == kKind && r->placeCount() < 65535;
    bool same = joins && !r->mixed && r->text == replaced && r->count == n;
    // A lone place, or one already holding several texts, takes a different
    // text too: a replace-all over differing matches stays one record.
    bool mixed = joins && !same && (r->mixed || r->places.empty());
    if (!same && !mixed) {
      // The first place is the record's own; whether it joins the command's
      // earlier records is the record's continuation flag.
      r = newAtDot(ed, kKind);
      if (!r) return;
      r->text.assign(replaced);
      r->count = n;
      bp->undoStamp = ed.exec.commandCount;
      return;
    }
    // The first place lives in the record's own fields until a second one comes. It is then copied
    // in as entry 0, so that all places can be read alike.
    if (r->places.empty()) r->places.push(r->place(0), static_cast<uint32_t>(r->text.size()), r->count);
    // The flag tells whether this place belongs to the same command as the one before, so undo
    // knows whether to go on to that one.
    r->places.push({cw->dotLineNo, cw->dotOffset, sameCommand}, static_cast<uint32_t>(replaced.size()), n);
    if (mixed) {
      r->mixed = true;
      // A mixed record holds the replaced texts one after another, and the size stored with each
      // place tells them apart. Otherwise all places share one text.
      r->text.append(replaced);
    }
    bp->undoStamp = ed.exec.commandCount;
  });
}

std::vector<int32_t>* undoSort(Editor& ed, const Window& w, int n) {
  std::vector<int32_t>* out = nullptr;
  guarded(ed, w.buffer, [&] {
    if (UndoRecord* r = newAtDot(ed, w, UNDO_SORT)) {
      r->count = n;
      r->order.assign(static_cast<size_t>(n) + 1, 0);
      // The caller gets the order to fill in: the first line's number, then for each line its
      // former index. The pointer is set last, so it stays null if undo is off or memory runs out,
      // and it holds only as long as the record does.
      out = &r->order;
    }
  });
  return out;
}

void undoNarrow(Editor& ed, Buffer& bp, bool made, int32_t lineNo, int32_t count, uint32_t id, NarrowUndo extra) {
  guarded(ed, &bp, [&] {
    // The low bit of the kind tells a narrow that was made from one that was not.
    if (UndoRecord* r = newUndoRecord(ed, &bp, made ? UNDO_NARROW | 0x01 : UNDO_NARROW, lineNo, 0)) {
      r->count = count;
      r->order = {static_cast<int32_t>(id), extra.scheme, extra.markup, extra.marked ? 1 : 0};
      r->text = std::move(extra.text);
    }
  });
}

void freeUndo(Editor& ed, Buffer& bp) {
  for (UndoRecord* r = bp.undoList; r;) {
    UndoRecord* nx = r->next;
    // The undo command's saved position must not keep pointing at a record that is about to be
    // deleted.
    if (ed.text.undoPos == r) ed.text.undoPos = nullptr;
    releaseRecord(ed, r);
    r = nx;
  }
  bp.undoList = nullptr;
  if (ed.text.undoBuffer == &bp) ed.text.undoBuffer = nullptr;
}

void undoMarkSaved(Buffer& bp) {
  // After a save the older unchanged points no longer match the file, so the low bit keeps undo
  // from clearing Edit mode when it reaches them.
  for (UndoRecord* r = bp.undoList; r; r = r->next)
    if ((r->kind & 0x7c) == UNDO_UNCHANGED) r->kind |= 0x01;
}

int cmd::undo(Editor& ed, int, int n) {
  if (n < -1) {
    ++ed.exec.commandCount;
    return 1;
  }
  Buffer* bp = ed.curBuffer();
  Window* cw = ed.curWindow();
  if (!bp->hasMode(Mode::Undo)) return jo::abortCommand(ed, 1, 1);
  if (n == -1) {
    freeUndo(ed, *bp);
    return 1;
  }
  TextState& ts = ed.text;
  // Only an undo right after another in the same buffer carries on with older records. Otherwise
  // it starts at the newest, which may be what an earlier undo recorded.
  if (!(ed.exec.lastFlag & CFLAG_UNDO) || ts.undoBuffer != bp) {
    ts.undoBuffer = bp;
    loadPosition(ts, bp->undoList);
  }
  // A positive n counts the groups to undo. With n = 0 the loop runs until a record clears Edit
  // mode or the list ends.
  while (ts.undoPos && (n > 0 || bp->hasMode(Mode::Edit))) {
    if (mustBeEditable(ed) <= 0) return -1;
    UndoRecord* r = ts.undoPos;
    bool continues = r->kind & UNDO_CONTINUES;
    uint8_t kind = r->kind & static_cast<uint8_t>(~UNDO_CONTINUES);
    bool single = false;
    bool stays = false;
    if (kind & UNDO_SPECIAL) {
      if ((kind & 0x7c) == UNDO_UNCHANGED) {
        if (!(kind & 0x01)) {
          removeAutoSaveFile(ed, *bp);
          bp->modes.clear(Mode::Edit);
          forEachWindow(ed, [](Window& w) { w.updateFlags |= UPD_MODE; });
        }
      } else if ((kind & 0x7c) == UNDO_SORT) {
        undoSortRecord(ed, *r);
      } else if ((kind & 0x7c) == UNDO_NARROW) {
        undoNarrowRecord(ed, *r);
      }
    } else if (kind & UNDO_REPLACE_ALL) {
      int k = ts.undoProgress;
      if (k > 0 && k <= static_cast<int>(r->placeCount())) {
        const UndoRecord::Place p = r->place(k - 1);
        // Each place after the first has its own flag for the group. The first one uses the flag
        // of the record, set before this branch.
        if (k > 1) continues = p.inverted;
        gotoRecorded(ed, p.lineNo, p.offset);
        int len = r->placeLength(static_cast<size_t>(k - 1));
        int got = moveBack(*cw, len) ? len : 0;
        // Within one line and no narrow to open, the text taken out is
        // plain to see: what puts it back is a place in one replace-all
        // record too, not a record of its own for each.
        bool plain = got > 0 && !bp->narrows && got <= cw->dotLine->length - cw->dotOffset;
        // The text is copied before the deletion, as it goes into the new record once the old text
        // is back.
        std::string was = plain ? std::string(cw->dotLine->text() + cw->dotOffset, static_cast<size_t>(got)) : "";
        if (got) deleteText(ed, got, plain ? 0 : DEL_UNDO | DEL_STRING);
        int c = insertText(ed, r->placeText(static_cast<size_t>(k - 1)), INS_RESTORE);
        if (plain)
          undoReplaceAll(ed, was, c, r);
        else
          undoWiden(ed, c);
        if (k > 1) {
          ts.undoProgress = k - 1;
          stays = true;
        }
      }
    } else {
      gotoRecorded(ed, r->lineNo, ts.undoProgress);
      single = kind & UNDO_SINGLE;
      int count = single ? 1 : r->count;
      // A typed run goes back a character at a time: in UTF-8 text all the
      // bytes of the one before the dot.
      if (single && (kind & UNDO_INSERTED) && !(kind & UNDO_DELETED) && cw->dotOffset > 0) {
        const int k = cw->dotOffset - previousCharOffset(*bp, cw->dotLine, cw->dotOffset);
        // The count may not go beyond what is left of the run. For a two-byte character, count is
        // 2 and both counters drop by one here. The common step below takes off the other.
        count = std::clamp(k, 1, std::max(ts.undoCharsLeft, 1));
        ts.undoCharsLeft -= count - 1;
        ts.undoProgress -= count - 1;
      }
      // In a replacement the inserted text goes first, so that the deleted text comes back at the
      // place where it began.
      if (kind & UNDO_INSERTED) {
        int back = count;
        if (!moveBack(*cw, back)) back = 0;  // stale record: delete nothing
        if (back) deleteText(ed, back, DEL_UNDO | (back > 1 ? DEL_STRING : 0));
      }
      if (kind & UNDO_DELETED) {
        if (single) {
          // Characters come back from the end of the text, the last one deleted first.
          int i = ts.undoCharsLeft - 1;
          char c = i >= 0 && i < static_cast<int>(r->text.size()) ? r->text[i] : '\n';
          if (c == '\n' ? splitLine(ed, INS_RESTORE) > 0 : insertChars(ed, 1, static_cast<unsigned char>(c)) > 0)
            undoTypedChar(ed);
        } else {
          int c = insertText(ed, r->text, INS_RESTORE);
          // The length actually inserted is recorded, not that of the stored text.
          undoInserted(ed, c);
        }
      }
      if (single && --ts.undoCharsLeft > 0) {
        // Text deleted backwards comes back from left to right, so the next step is one further
        // right. A typed run shrinks to the left, and text deleted forwards returns at the same
        // offset.
        if (kind & UNDO_BACKWARDS)
          ++ts.undoProgress;
        else if (kind & UNDO_INSERTED)
          --ts.undoProgress;
        stays = true;
      }
    }
    // Recording ran out of memory and took the list with it.
    if (!bp->undoList) break;
    // A run gives back one character per step; it joins its group only with
    // its last one.
    if (stays && single) continues = false;
    if (!stays) loadPosition(ts, r->next);
    if (!continues) {
      // Only the end of a group uses up one of the n, so a command with many records counts once.
      --n;
      if (n == 0) break;
    }
  }
  // Bytes put back one by one may leave the dot inside a UTF-8 character.
  if (cw->dotOffset > 0 && cw->dotOffset < cw->dotLine->length)
    cw->dotOffset = static_cast<uint16_t>(charStartAt(*bp, cw->dotLine, cw->dotOffset));
  // The flag is what lets a following undo go on from the saved position instead of starting over.
  ed.exec.thisFlag = CFLAG_UNDO;
  return 1;
}

}  // namespace jo
