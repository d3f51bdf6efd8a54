// newline: breaking the line, keeping the indentation in indent mode.
#include <algorithm>
#include <string>

#include "core/commands.hh"
#include "core/dot_motion.hh"
#include "core/editor.hh"
#include "core/loop.hh"
#include "edit/c_indent.hh"
#include "edit/electric.hh"
#include "edit/indent.hh"
#include "edit/rule_indent.hh"
#include "input/key_reader.hh"
#include "text/line_edit.hh"

namespace jo {
namespace {

constexpr int kMaxIndentCopy = 127;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The indentation a break at the dot carries to the new line: the leading
// white space before the dot, none when the dot is inside it.
std::string indentToKeep(const Window& w) {
  const Line* lp = w.dotLine;
  int dot = w.dotOffset;
  int white = 0;
  while (white < dot && isBlank(lp->at(white))) ++white;
  if (white == dot) return {};
  return std::string(lp->text(), white < kMaxIndentCopy ? white : kMaxIndentCopy);
}

int breakWithIndent(Editor& ed, const std::string& indent) {
  InsertRun run(ed, InsUndo::Inserted);
  if (splitLine(ed, 0, run) <= 0) return 0;
  return indent.empty() || insertBytes(ed, indent, run) ? 1 : 0;
}

// An empty new line inside a comment starts with the continuation string,
// its end where the indentation ended less three columns.
void continueComment(Editor& ed) {
  const std::string* cont = commentContinuation(ed);
  Window& w = *ed.curWindow();
  const Line* lp = w.dotLine;
  if (!cont || w.dotOffset != lp->length) return;
  for (int i = 0; i < lp->length; ++i)
    if (!isBlank(lp->at(i))) return;
  setLineIndent(ed, std::max(0, dotColumn(w) - 3));
  insertBytes(ed, *cont, InsUndo::Inserted);
}

}  // namespace

int keepIndentNewline(Editor& ed) { return breakWithIndent(ed, indentToKeep(*ed.curWindow())); }

int cmd::newline(Editor& ed, int, int n) {
  if (n == 0) return 1;
  if (n < 0) return 0;
  if (int r = mustBeEditable(ed); r <= 0) return r;
  Window* cw = ed.curWindow();
  Buffer* bp = cw->buffer;
  if (bp->hasMode(Mode::Wrap) && bp->fillCol != 0 && dotColumn(*cw) > bp->fillCol)
    (void)executeIfBuilt(ed, CommandId::wrapWord, 0, 1);
  // Repeated breaks all take the indentation of the line the dot started on.
  std::string indent;
  if (bp->hasMode(Mode::Indent)) indent = indentToKeep(*cw);
  for (int64_t done = 0; n > 0; --n, ++done) {
    if (repeatAborted(ed, done)) return jo::abortCommand(ed, 1, 1);
    int r;
    if (hasCStyleRules(ed)) {
      // Both lines indented by the rules; the end line past the last is
      // only indented once text goes on it.
      if (cw->dotLine != bp->head) cIndentLine(ed);
      r = splitLine(ed, 0, InsUndo::Typed);
      if (r > 0) {
        bool inComment = false;
        cIndentLine(ed, &inComment);
        if (inComment) continueComment(ed);
      }
    } else if (hasTokenRules(ed)) {
      // A line whose level the user set by hand keeps it.
      ruleIndentLine(ed, true);
      r = splitLine(ed, 0, InsUndo::Typed);
      if (r > 0) {
        ruleIndentLine(ed);
      }
    } else if (bp->hasMode(Mode::Indent)) {
      r = breakWithIndent(ed, indent);
    } else {
      r = splitLine(ed, 0, InsUndo::Typed);
    }
    if (r <= 0) return r;
  }
  return 1;
}

}  // namespace jo
