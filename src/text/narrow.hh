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

// Hides the lines firstNo up to, not including, endNo (first is line
// firstNo). idOrType is a whole id (undo gives back the one recorded) or a
// type, which takes the next sequence number (or `sequence`, when not -1).
// With a scheme value the line taking the hidden lines' place shows it.
// Null when nothing could be hidden.
Narrow* createNarrow(Editor& ed, Buffer& bp, Line* first, int32_t firstNo, int32_t endNo, uint32_t idOrType,
                     int32_t sequence = -1, int32_t scheme = -1);
// Puts the hidden lines back for good; withPartner also widens the other
// half of a narrow to region.
void removeNarrow(Editor& ed, Buffer& bp, Narrow* np, bool withPartner);
// The narrow whose anchor is on lp, or null.
Narrow* findNarrowAt(const Buffer& bp, const Line* lp);
// Removes the narrows anchored on lines after `from` up to `to` (and on
// `to` itself when includeEnd), and those the widening reveals there.
// Returns the number of characters that came back into that range.
long openNarrowsInRange(Editor& ed, Buffer& bp, Line* from, Line* to, bool includeEnd);
// Every line of the buffer's whole text in order, hidden lines included.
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
