// Narrowing: hiding whole lines of a buffer and putting them back.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace jo {

struct Editor;
struct Buffer;
struct Line;
struct Narrow;
struct UndoRecord;

// The marker line a narrow may put in place of the hidden lines: its text
// given, or made by the markup command. Undo restores with the recorded text
// only, never running the command.
struct NarrowMarker {
  const std::string* text = nullptr;
  int32_t markup = 0;
  bool restoring = false;
};

// Hides the lines firstNo up to, not including, endNo (first is line
// firstNo). idOrType is a whole id (undo gives back the one recorded) or a
// type, which takes the next sequence number (or `sequence`, when not -1).
// With a scheme value the line taking the hidden lines' place shows it.
// Null when nothing could be hidden.
Narrow* createNarrow(Editor& ed, Buffer& bp, Line* first, int32_t firstNo, int32_t endNo, uint32_t idOrType,
                     int32_t sequence = -1, int32_t scheme = -1, const NarrowMarker& marker = {});
// Puts the hidden lines back for good; withPartner also widens the other
// half of a narrow to region. firstText, when given, becomes the first
// revealed line's text instead of what the markup command makes of it;
// without runMarkup the command does not run and the line stays as it is.
void removeNarrow(Editor& ed, Buffer& bp, Narrow* np, bool withPartner, const std::string* firstText = nullptr,
                  bool runMarkup = true);
// The narrow whose anchor is on lp, or null.
Narrow* findNarrowAt(const Buffer& bp, const Line* lp);
// Removes the narrows anchored on lines after `from` up to `to` (and on
// `to` itself when includeEnd), and those the widening reveals there; a
// range that starts at offset 0 of a marker line (fromStart) opens that
// narrow too and then starts at the first line it reveals. Returns the
// change in the number of characters of the range (marker lines leave it).
long openNarrowsInRange(Editor& ed, Buffer& bp, Line*& from, Line* to, bool includeEnd, bool fromStart);
// Every line of the buffer's whole text in order, as it is written: hidden
// lines in their places, marker lines left out.
void forEachWholeLine(const Buffer& bp, const std::function<void(const Line*)>& fn);
// n visible characters from off on lp, with the text hidden among them.
std::string wholeTextFrom(const Buffer& bp, const Line* lp, int off, long n);
// The 0-based number of lp counting the narrowed-out lines too.
int32_t wholeLineNumber(const Buffer& bp, const Line* lp);
// Line no of the whole text (counting hidden lines), widening what hides
// it; the head line past the end. Sets ringNo to its number in the ring.
Line* revealWholeLine(Editor& ed, Buffer& bp, int32_t no, int32_t& ringNo);
// Undo of a narrow record: made again or removed again.
void undoNarrowRecord(Editor& ed, const UndoRecord& r);

}  // namespace jo
