// quote-char: the next key inserted literally.
#include <string>

#include "core/argument_source.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "core/loop.hh"
#include "display/message_line.hh"
#include "display/screen_update.hh"
#include "edit/key_to_char.hh"
#include "input/key_reader.hh"
#include "text/line_edit.hh"

namespace jo {
namespace {

struct SpecialChar {
  KeyCode key;
  int c;
};

// Searched by keyToChar once a key has proved not to be a plain character; kUp gives 16, for
// instance.
constexpr SpecialChar kSpecialChars[] = {
    {key::kBackspace, 8}, {key::kDelete, 127}, {key::kDown, 14}, {key::kEsc, 27}, {key::kLeft, 2},
    {key::kReturn, 13},   {key::kRight, 6},    {key::kTab, 9},   {key::kUp, 16},
};

// One key read for quoting; the abort key is quoted like any other.
int readQuotedKey(Editor& ed) {
  if (ed.exec.macroRunning > 0) {
    std::string answer;
    if (fetchArgument(ed, "Quote", 0, answer, 2) <= 0 || answer.empty()) return -1;
    // Only the first byte of the answer counts. The cast keeps bytes from 0x80 up positive, since
    // a negative value would read as the -1 of a failed read.
    return static_cast<unsigned char>(answer[0]);
  }
  mlWriteText(ed, ML_CURSOR, "Quote: ");
  updateScreen(ed, true);
  KeyCode k = get_key_recorded(ed);
  mlErase(ed, 0);
  return keyToChar(k);
}

}  // namespace

// A plain key stands for its own value and the table covers the rest; -1 makes quoteChar refuse
// the key.
int keyToChar(KeyCode k) {
  if (k.isPlainChar()) return k.v;
  for (const SpecialChar& s : kSpecialChars)
    if (s.key == k) return s.c;
  return -1;
}

int cmd::quoteChar(Editor& ed, int, int n) {
  if (n < 0) return 0;
  if (n == 0) return 1;
  if (int r = mustBeEditable(ed); r <= 0) return r;
  int c = readQuotedKey(ed);
  if (c < 0) return mlWrite(ed, ML_ABORT, "[Cannot quote this key]");
  // A line feed has to split the line, once per count; a failed split ends the loop and leaves the
  // earlier ones in place. kReturn gives 13 and so goes to selfInsert.
  if (c == '\n') {
    InsertRun run(ed, InsUndo::Inserted);
    int made = 0, r = 1;
    while (made < n && (r = splitLine(ed, 0, run)) > 0) ++made;
    return r;
  }
  return selfInsert(ed, c, n);
}

}  // namespace jo
