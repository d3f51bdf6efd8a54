// The plain insertion commands: spaces, tabs, a string, line breaks.
#include "core/argument_source.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "core/key_source.hh"
#include "core/loop.hh"
#include "core/message_writer.hh"
#include "text/line_edit.hh"

namespace jo {
namespace {

// A count of zero or less returns 1 before the editability check, so it succeeds even where
// editing would be refused.
int insertRepeated(Editor& ed, int n, int c) {
  if (n <= 0) return 1;
  if (int r = mustBeEditable(ed); r <= 0) return r;
  return insertChars(ed, n, c, InsUndo::Inserted);
}

}  // namespace

int cmd::insertSpace(Editor& ed, int, int n) { return insertRepeated(ed, n, ' '); }
int cmd::insertTab(Editor& ed, int, int n) { return insertRepeated(ed, n, '\t'); }

int cmd::insertString(Editor& ed, int, int n) {
  std::string s;
  if (fetchArgument(ed, "String", 0, s, 1024) < 0) return -1;
  // Checked before anything is inserted, and whatever the sign of n, so a string holding a line
  // break is refused here even when the break would go in as an ordinary character.
  if (s.find('\n') != std::string::npos && (ed.curWindow()->dotLine->flags & LINE_PROTECTED))
    return mlWrite(ed, ML_ABORT, "[Protected Line!]");
  if (int r = mustBeEditable(ed); r <= 0) return r;
  // The sign of n picks the treatment of "\n" and its size the repeat count: -3 inserts the string
  // three times with line breaks kept as plain characters.
  unsigned flags = n < 0 ? INS_NL_PLAIN : 0;
  InsertRun run(ed, InsUndo::Inserted);
  bool failed = false;
  // An empty string changes nothing, however often it is inserted.
  int64_t done = 0;
  for (int i = s.empty() ? 0 : n < 0 ? -n : n; i > 0 && !failed; --i, ++done) {
    if (repeatAborted(ed, done)) {
      // Closing first writes the undo record for the copies already inserted before the abort is
      // handled; the destructor would do so only afterwards.
      run.close();
      return jo::abortCommand(ed, 1, 1);
    }
    insertText(ed, s, flags, run, &failed);
  }
  return 1;
}

int cmd::insertNewline(Editor& ed, int, int n) {
  if (n <= 0) return 1;
  if (int r = mustBeEditable(ed); r <= 0) return r;
  InsertRun run(ed, InsUndo::Inserted);
  int made = 0, r = 1;
  for (; made < n; ++made) {
    if (repeatAborted(ed, made)) {
      run.close();
      return jo::abortCommand(ed, 1, 1);
    }
    if ((r = splitLine(ed, 0, run)) <= 0) break;
  }
  run.close();
  // If the second of three splits fails, made is 1 and the result is that split's own 0 or -1.
  return made == n ? 1 : r;
}

}  // namespace jo
