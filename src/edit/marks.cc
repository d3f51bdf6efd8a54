// set-mark, exchange-point-and-mark and the alpha marks.
#include "edit/marks.hh"

#include "core/argument_source.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "core/loop.hh"
#include "display/message_line.hh"
#include "display/screen_update.hh"
#include "input/key_names.hh"
#include "input/key_reader.hh"
#include "macro/macro_state.hh"
#include "macro/variables.hh"
#include "text/line_edit.hh"

namespace jo {

// Sets and swaps the window's mark, and places, lists and visits marks named by one character.
// Named marks are the buffer's anchors with the character as id, so they belong to the buffer,
// while the plain mark belongs to the window. Both named-mark commands get their character through
// one reader, which serves macro lines and typed keys alike. Motions change the dot first and then
// set an update flag for the window.
std::string alphaMarkNames(const Buffer& bp) {
  std::string s;
  for (const Anchor* a = bp.anchors; a; a = a->next)
    if (a->id <= 0x7f) s += static_cast<char>(a->id);
  return s;
}

int readCharArgument(Editor& ed, std::string_view prompt, int& c) {
  if (ed.macro.argFromLine) {
    if (fetchCharArgument(ed, prompt, c) <= 0) return abortCommand(ed, 1, 1);
    return 1;
  }
  mlWriteText(ed, ML_CURSOR, prompt);
  // The screen is brought up to date before waiting, so the prompt is visible when the key is
  // read.
  updateScreen(ed, true);
  KeyCode k = get_key_recorded(ed);
  mlErase(ed, 0);
  // Keys that are not plain characters cancel just as the abort key does.
  if (k == ed.prefixes.abort || !k.isPlainChar()) return abortCommand(ed, 1, 1);
  c = k.v;
  return 1;
}

int cmd::setMark(Editor& ed, int, int) {
  Window& w = *ed.curWindow();
  w.setMark(w.dotLine, w.dotLineNo, w.dotOffset);
  w.updateFlags |= UPD_COLUMN;
  return mlWrite(ed, 0, "[Mark set]");
}

int cmd::exchangePointAndMark(Editor& ed, int, int) {
  Window& w = *ed.curWindow();
  if (!w.markLine) return needMark(ed);
  // Both positions are copied first, because setting the dot would otherwise lose the old one.
  Position d = w.dot(), m = w.mark();
  w.setDot(m.line, m.lineNo, m.offset);
  w.setMark(d.line, d.lineNo, d.offset);
  w.updateFlags |= UPD_MOVE;
  return 1;
}

int cmd::setAlphaMark(Editor& ed, int, int) {
  int c;
  if (readCharArgument(ed, "Place mark: ", c) <= 0) return -1;
  Window& w = *ed.curWindow();
  return setAnchor(ed, *w.buffer, static_cast<uint32_t>(c), w.dotLine, w.dotOffset, false) ? 1 : 0;
}

int cmd::gotoAlphaMark(Editor& ed, int, int n) {
  Window& w = *ed.curWindow();
  Buffer& bp = *w.buffer;
  // An argument of 0 does not move; it leaves the mark names in $result.
  if (n == 0) {
    setVariable(ed, "$result", alphaMarkNames(bp));
    return 1;
  }
  int c;
  if (readCharArgument(ed, "Goto mark: ", c) <= 0) return -1;
  for (const Anchor* a = bp.anchors; a; a = a->next) {
    if (a->id != static_cast<uint32_t>(c)) continue;
    // An anchor holds no line number, so it is counted back from the head, whose number is
    // lineCount. With 10 lines, a mark on the last one takes one step and gives 9.
    int32_t no = bp.lineCount;
    for (const Line* lp = bp.head; lp != a->line; lp = lp->prev) --no;
    // The offset is held within the line's present length.
    int off = static_cast<int>(a->offset) < a->line->length ? static_cast<int>(a->offset) : a->line->length;
    w.setDot(a->line, no, off);
    w.updateFlags |= UPD_MOVE;
    return 1;
  }
  std::string names = alphaMarkNames(bp);
  if (names.empty()) return mlWrite(ed, ML_ABORT, "[No marks in buffer]");
  std::string listed;
  for (char m : names) {
    listed += ' ';
    listed += m;
  }
  return mlWrite(ed, ML_ABORT, "[Marks in buffer:%s]", listed.c_str());
}

}  // namespace jo
