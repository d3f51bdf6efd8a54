// Undo records: what editing commands note so that undo can reverse them.
// Every recording call does nothing unless the current buffer is in undo mode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/undo_places.hh"

namespace jo {

struct Editor;
struct Buffer;
struct Position;
struct Window;

inline constexpr uint8_t UNDO_DELETED = 0x01;    // undo puts text back
inline constexpr uint8_t UNDO_INSERTED = 0x02;   // undo deletes count characters
inline constexpr uint8_t UNDO_BACKWARDS = 0x04;  // a deletion run that grew backwards
inline constexpr uint8_t UNDO_SINGLE = 0x08;     // one character per undo step
inline constexpr uint8_t UNDO_REPLACE_ALL = 0x10;
inline constexpr uint8_t UNDO_SPECIAL = 0x40;
inline constexpr uint8_t UNDO_CONTINUES = 0x80;  // same command as the record before

inline constexpr uint8_t UNDO_TYPED_RUN = 0x0a;
inline constexpr uint8_t UNDO_DELETED_RUN = 0x09;
inline constexpr uint8_t UNDO_OVERWRITE_RUN = 0x0b;
inline constexpr uint8_t UNDO_UNCHANGED = 0x60;
inline constexpr uint8_t UNDO_SORT = 0x48;
inline constexpr uint8_t UNDO_NARROW = 0x50;

struct UndoRecord {
  UndoRecord* next = nullptr;  // older
  int32_t lineNo = 0;
  int32_t count = 0;
  uint16_t offset = 0;
  uint8_t kind = 0;
  std::string text;
  // Replace-all: each replacement's line number, offset and whether it
  // continues the one before. A record of one replacement, the usual case
  // when the matches differ, keeps it in lineNo and offset and leaves places
  // empty; a second one fills places with both.
  using Place = UndoPlace;
  UndoPlaces places;
  // When the replaced texts or lengths differ (mixed), text is every replaced
  // text end to end and each place has its own replacement's length.
  bool mixed = false;
  size_t placeCount() const { return places.empty() ? 1 : places.size(); }
  Place place(size_t i) const { return places.empty() ? Place{lineNo, offset, false} : places.at(i).place; }
  int placeLength(size_t i) const { return mixed ? places.at(i).count : count; }
  std::string_view placeText(size_t i) const {
    if (!mixed) return text;
    UndoPlaces::Entry e = places.at(i);
    return std::string_view(text).substr(e.textStart, e.textLength);
  }
  // Sort: the first sorted line's number, then each new line's old position.
  std::vector<int32_t> order;
  // Every record of the editor, for teardown.
  UndoRecord* allPrev = nullptr;
  UndoRecord* allNext = nullptr;
};

bool undoActive(Editor& ed);
void undoUnchanged(Editor& ed);
void undoTypedChar(Editor& ed);
void undoDeletedChar(Editor& ed);
void undoDeletedChar(Editor& ed, const Window& w);
void undoReplacedChar(Editor& ed);
// The character at offset on w's dot line is about to be replaced.
void undoReplacedChar(Editor& ed, const Window& w, int offset);
void undoInserted(Editor& ed, int n);
// An insertion ending at a position other than the dot.
void undoInsertedAt(Editor& ed, int32_t lineNo, int offset, int n);
void undoInsertedAt(Editor& ed, Buffer& bp, int32_t lineNo, int offset, int n);
// text was taken out of bp at (lineNo, offset).
void undoDeletedAt(Editor& ed, Buffer& bp, int32_t lineNo, int offset, std::string text);
void undoDeleteString(Editor& ed, int n);
void undoDeleteString(Editor& ed, const Window& w, int n);
void undoDeleteTo(Editor& ed, const Position& to);
void undoWiden(Editor& ed, int n);
// After one replacement of n characters for `replaced`, the dot after it.
// `notInto`, when given, is a record the place must not join (undo's own).
void undoReplaceAll(Editor& ed, std::string_view replaced, int n, const UndoRecord* notInto = nullptr);
// A narrow was made (hiding count lines from lineNo) or removed (putting
// them back there); the record keeps the narrow's id.
// A narrow made or removed; markup and text (the first hidden line's text
// for a made narrow with a markup command, the marker's for a removed one)
// let undo put back the same marker.
struct NarrowUndo {
  int32_t scheme = -1;
  int32_t markup = 0;
  bool marked = false;
  std::string text;
};
void undoNarrow(Editor& ed, Buffer& bp, bool made, int32_t lineNo, int32_t count, uint32_t id, NarrowUndo extra = {});
// Returns the order array (n + 1 words) for the caller to fill, or null.
std::vector<int32_t>* undoSort(Editor& ed, const Window& w, int n);
void freeUndo(Editor& ed, Buffer& bp);
// After a save that keeps the history: the unchanged states recorded so far
// are no longer the file's, so undoing back to them leaves the buffer changed.
void undoMarkSaved(Buffer& bp);

}  // namespace jo
