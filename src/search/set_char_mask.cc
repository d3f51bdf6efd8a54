// set-char-mask, and the word test of the current buffer.
#include <string>

#include "core/argument_source.hh"
#include "core/char_tables.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "core/editor_inl.hh"
#include "core/macro_service.hh"
#include "core/message_writer.hh"
#include "search/search_state.hh"

namespace jo {

// Tests characters against the word classes of the current buffer, and lets a command list or
// change those classes. Both sides work on ed.search.tables; a mask of 7 is used when there is no
// current buffer.
bool isWordChar(const Editor& ed, unsigned char c) {
  const Buffer* bp = ed.curBuffer();
  return ed.search.tables.isWord(c, bp ? bp->charMask : 7);
}

int cmd::setCharMask(Editor& ed, int, int n) {
  std::string answer;
  if (fetchArgument(ed, "set-char-mask flags", 0, answer, 20) < 0) return 0;
  uint32_t flags = charMaskFlags(answer);
  if (n == 0) {
    setVariable(ed, "$result", charMaskList(ed.search.tables, flags));
    return 1;
  }
  if (flags & kCharMaskUnsettable) return mlWrite(ed, ML_ERROR, "[Cannot set flags u, l, A, L or U]");
  // Dropped before the characters are asked for, so the patterns must be compiled again even if
  // that prompt is aborted.
  ed.search.dropCompiled();
  std::string raw;
  if (fetchArgument(ed, "set-char-mask chars", 0, raw, 1024) < 0) return 0;
  charMaskChange(ed.search.tables, flags, n, raw);
  // The display class may have changed what shows as itself.
  forEachWindow(ed, [](Window& w) { w.updateFlags |= UPD_HARD | UPD_MOVE; });
  return 1;
}

}  // namespace jo
