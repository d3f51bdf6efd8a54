// Insertions that write their own undo record, so that no command can put
// text in without one.
#include "text/line_edit.hh"
#include "text/undo.hh"

namespace jo {
namespace {

void record(Editor& ed, InsUndo undo, int n) {
  switch (undo) {
    case InsUndo::Inserted:
      undoInserted(ed, n);
      break;
    case InsUndo::Typed:
      // Only a single character counts as typed; any other count is recorded as a plain insertion.
      if (n == 1)
        undoTypedChar(ed);
      else
        undoInserted(ed, n);
      break;
    case InsUndo::Widen:
      undoWiden(ed, n);
      break;
  }
}

}  // namespace

// The insertions added to the run share one record of their total length. Closing again does
// nothing, so the total is not recorded twice.
void InsertRun::close() {
  if (closed_) return;
  closed_ = true;
  record(ed_, kind_, total_);
}

int insertChars(Editor& ed, int n, int c, InsUndo undo) {
  // A failed insertion returns before the record, so undo is not told of text that never went in.
  if (!insertChars(ed, n, c)) return 0;
  record(ed, undo, n);
  return 1;
}

int insertChars(Editor& ed, int n, int c, InsertRun& run) {
  if (!insertChars(ed, n, c)) return 0;
  run.add(n);
  return 1;
}

int insertBytes(Editor& ed, std::string_view bytes, InsUndo undo) {
  if (!insertBytes(ed, bytes)) return 0;
  record(ed, undo, static_cast<int>(bytes.size()));
  return 1;
}

int insertBytes(Editor& ed, std::string_view bytes, InsertRun& run) {
  if (!insertBytes(ed, bytes)) return 0;
  run.add(static_cast<int>(bytes.size()));
  return 1;
}

int splitLine(Editor& ed, unsigned flags, InsUndo undo) {
  int r = splitLine(ed, flags);
  // A split counts as one character, the line end; a result of zero or less adds nothing but is
  // still handed back.
  if (r > 0) record(ed, undo, 1);
  return r;
}

int splitLine(Editor& ed, unsigned flags, InsertRun& run) {
  int r = splitLine(ed, flags);
  if (r > 0) run.add(1);
  return r;
}

int insertText(Editor& ed, std::string_view text, unsigned flags, InsUndo undo, bool* failed) {
  int n = insertText(ed, text, flags, failed);
  // Recorded even when the insertion reports failure, with n as the count insertText returned, so
  // the record follows that count and not the length of text.
  record(ed, undo, n);
  return n;
}

int insertText(Editor& ed, std::string_view text, unsigned flags, InsertRun& run, bool* failed) {
  int n = insertText(ed, text, flags, failed);
  run.add(n);
  return n;
}

int insertReplacement(Editor& ed, std::string_view text, std::string_view replaced, bool* failed) {
  // A local flag is needed because failed may be null, while the outcome still decides whether the
  // replacement is recorded.
  bool stopped = false;
  int n = insertText(ed, text, 0, &stopped);
  if (!stopped) undoReplaceAll(ed, replaced, n);
  if (failed) *failed = stopped;
  return n;
}

}  // namespace jo
