// fill-paragraph: reflowing paragraphs to the fill column, with alignment,
// sentence spacing and bullets.
#include <cctype>

#include "core/char_tables.hh"
#include "core/commands.hh"
#include "core/dot_motion.hh"
#include "core/editor.hh"
#include "core/loop.hh"
#include "display/message_line.hh"
#include "edit/fill_layout.hh"
#include "input/prompt.hh"
#include "macro/system_variables.hh"
#include "text/line_edit.hh"

namespace jo {
namespace {

// Refills one or more paragraphs starting at the dot, each replaced in the buffer before the next
// is read. cmd::fillParagraph turns the buffer's fill mode and the fill settings into a
// FillLayout; then for each paragraph paragraphAt copies the lines, a few tests settle skipping,
// alignment and bullet, fillLines lays out the text and replaceParagraph stores it. If the command
// began inside a paragraph without an argument, textBefore and dotAfterText bring the dot back to
// the same character.
std::string setting(Editor& ed, const char* name) { return getSystemVariable(ed, findSystemVariable(name)); }

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Where the text after a bullet starts, or -1: the first blank after a
// bullet character within the first `within` characters of the text.
int bulletOffset(std::string_view line, std::string_view bullets, int within) {
  size_t i = 0;
  while (i < line.size() && isBlank(line[i])) ++i;
  size_t end = std::min(line.size(), i + static_cast<size_t>(within));
  // The blank must come right after the bullet character. For "- item" with "-" as a bullet, the
  // blank at 1 qualifies and the result is 2.
  for (size_t k = i + 1; k < end; ++k) {
    if (!isBlank(line[k]) || bullets.find(line[k - 1]) == std::string_view::npos) continue;
    while (k < line.size() && isBlank(line[k])) ++k;
    // A bullet with no text after it does not count as one.
    return k < line.size() ? static_cast<int>(k) : -1;
  }
  return -1;
}

int leadingBlanks(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && isBlank(s[i])) ++i;
  return static_cast<int>(i);
}

// The answers "a" and "o" hold for the rest of the command.
struct BulletChoice {
  int all = 0;  // 'y' or 'n' once answered for all
};

// 1 to indent under the bullet, 0 not to, -1 when the question was cancelled.
int askBullet(Editor& ed, BulletChoice& choice) {
  if (choice.all) return choice.all == 'y';
  for (;;) {
    int c = ml_get_answer(ed, "Indent to <<<<<<<<<< (?/y/n/a/o) ? ", 0x01 | 0x04, "ynao",
                          "(Y)es, (N)o, Yes to (a)ll, N(o) to all, (C-g)Abort ? ");
    // This answer counts as no for the current paragraph, while other negative ones cancel the
    // command.
    if (c == -2) return 0;
    if (c < 0) return -1;
    if (c == 'a' || c == 'o') choice.all = c == 'a' ? 'y' : 'n';
    return c == 'y' || c == 'a';
  }
}

// The lines are copies, so they outlast the replacement; after it the command goes by firstNo and
// no longer uses first.
struct Paragraph {
  Line* first = nullptr;
  int32_t firstNo = 0;
  std::vector<std::string> lines;
};

// The paragraph at or after the dot line; false when none is left.
bool paragraphAt(Window& w, Paragraph& p) {
  Line* head = w.buffer->head;
  Line* lp = w.dotLine;
  int32_t no = w.dotLineNo;
  if (lp == head) return false;
  if (isBlankLine(lp)) {
    while (lp != head && isBlankLine(lp)) {
      lp = lp->next;
      ++no;
    }
    if (lp == head) return false;
  } else {
    // From inside the text, go up to the paragraph's first line, so the whole paragraph is filled
    // wherever the dot is in it.
    while (lp->prev != head && !isBlankLine(lp->prev)) {
      lp = lp->prev;
      --no;
    }
  }
  p.first = lp;
  p.firstNo = no;
  p.lines.clear();
  for (; lp != head && !isBlankLine(lp); lp = lp->next) p.lines.emplace_back(lp->text(), lp->length);
  return true;
}

// Characters other than blanks and line ends from the paragraph's start up
// to the dot: what finds the same text again after filling.
long textBefore(const Paragraph& p, const Window& w) {
  long n = 0;
  for (size_t k = 0; k < p.lines.size(); ++k) {
    // On the dot's line only the part before the dot counts. With the dot on the "d" of "ab cd"
    // the result is 3.
    size_t upto = p.firstNo + static_cast<int32_t>(k) == w.dotLineNo ? w.dotOffset : p.lines[k].size();
    for (size_t i = 0; i < upto && i < p.lines[k].size(); ++i)
      if (!isBlank(p.lines[k][i])) ++n;
    if (p.firstNo + static_cast<int32_t>(k) == w.dotLineNo) break;
  }
  return n;
}

void dotAfterText(Window& w, Line* first, int32_t firstNo, long n) {
  Line* lp = first;
  int32_t no = firstNo;
  for (;;) {
    int i = 0;
    // Once n is used up, blanks are still passed, so the dot lands on the next character of text
    // and not in a gap or an indentation that filling has changed.
    while (i < lp->length && (n > 0 || isBlank(lp->at(i)))) {
      if (!isBlank(lp->at(i))) --n;
      ++i;
    }
    // If the count runs out exactly at a line end, the text wanted starts on the next line, unless
    // this is the paragraph's last line.
    if ((n == 0 && i < lp->length) || lp->next == w.buffer->head || isBlankLine(lp->next)) {
      w.setDot(lp, no, i);
      return;
    }
    lp = lp->next;
    ++no;
  }
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (size_t k = 0; k < lines.size(); ++k) {
    if (k) s += '\n';
    s += lines[k];
  }
  return s;
}

// Puts the filled lines in place of the paragraph as one undoable replacement.
bool replaceParagraph(Editor& ed, const Paragraph& p, const std::vector<std::string>& out) {
  Window& w = *ed.curWindow();
  w.setDot(p.first, p.firstNo, 0);
  std::string old = joined(p.lines);
  std::string text = joined(out);
  // Unchanged text is left alone, so the buffer gets no edit and no undo record.
  if (old == text) return true;
  // The size counts the line ends between the lines but not the last one, which stays in place to
  // end the new text.
  if (deleteText(ed, static_cast<int>(old.size()), DEL_UNDO | DEL_STRING) <= 0) return false;
  insertText(ed, text, 0, InsUndo::Widen);
  return true;
}

}  // namespace

int cmd::fillParagraph(Editor& ed, int f, int n) {
  Window& w = *ed.curWindow();
  Buffer& bp = *w.buffer;
  if (bp.fillCol == 0) return jo::mlWrite(ed, ML_ABORT, "No fill column set");
  if (mustBeEditable(ed) <= 0) return -1;
  bool bullets = true;
  if (n < 0) {
    bullets = false;
    n = -n;
  }
  char letter = static_cast<char>(bp.fillMode ? bp.fillMode : 'l');
  // An upper case fill mode asks for the alignment to be judged from each paragraph's first line.
  bool detect = std::isupper(static_cast<unsigned char>(letter));
  letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  bool breakLines = true;
  bool leaveAligned = false;
  if (letter == 'o') {
    breakLines = false;
    bullets = false;
    // Upper case "O" also leaves centred and right-aligned paragraphs as they are.
    leaveAligned = detect;
  }
  // These modes do no filling; with an argument the command still moves on over n paragraphs.
  if (letter == 'n' || letter == 'g') return f ? forwardParagraph(ed, 1, n) : 1;
  bool justify = bp.hasMode(Mode::Justify);
  // Without justify mode lines are still broken at the fill column, but no alignment or bullet
  // handling takes place.
  if (!justify || letter == 'o') {
    letter = 'l';
    bullets = false;
  }
  if (!f) n = 1;

  FillLayout how;
  how.fillCol = bp.fillCol;
  how.justify = justify;
  how.breakLines = breakLines;
  how.eos = ed.settings.fillEos;
  how.eosLen = std::atoi(setting(ed, "fill-eos-len").c_str());
  how.tabWidth = bp.tabWidth ? bp.tabWidth : 8;
  how.spacesOnly = bp.hasMode(Mode::Tab);
  how.wordChar = [&ed](unsigned char c) { return isWordChar(ed, c); };
  std::string ignore = setting(ed, "fill-ignore");
  std::string bulletChars = setting(ed, "fill-bullet");
  int bulletLen = std::atoi(setting(ed, "fill-bullet-len").c_str());
  BulletChoice choice;

  Paragraph p;
  // The dot is brought back only in this case; otherwise it ends after the last paragraph handled.
  bool startedInText = !f && w.dotLine != bp.head && !isBlankLine(w.dotLine);
  long dotText = 0;
  int32_t dotParagraphNo = 0;
  for (int done = 0; done < n; ++done) {
    if (!paragraphAt(w, p)) {
      if (done == 0 && !startedInText) return forwardParagraph(ed, 1, 1);
      break;
    }
    if (done == 0 && startedInText) dotText = textBefore(p, w);
    size_t at = static_cast<size_t>(leadingBlanks(p.lines[0]));
    bool skip = ignore.find(p.lines[0][at]) != std::string::npos;
    // Checked before this paragraph is touched. Paragraphs filled earlier in the same command stay
    // filled if this one stops it.
    for (Line* lp = p.first; !skip && lp != bp.head && !isBlankLine(lp); lp = lp->next) {
      if (lp->flags & LINE_PROTECTED) return jo::mlWrite(ed, ML_ABORT, "[Protected line in paragraph!]");
      // Filling would move text across where the hidden lines belong.
      if (lp != p.first && (lp->flags & LINE_ANCHOR_NARROW)) return jo::mlWrite(ed, ML_ABORT, "[Narrow in paragraph!]");
    }
    how.mode = letter;
    how.keepBreaks = false;
    how.bulletOffset = -1;
    if (!skip && detect) {
      char d = detectAlignment(p.lines[0], how.fillCol);
      if (d == 'n') skip = true;
      if (leaveAligned && (d == 'c' || d == 'r')) skip = true;
      // Centred or right-aligned lines keep their own breaks, as joining them would destroy the
      // layout.
      if (d == 'c' || d == 'r') {
        how.keepBreaks = true;
        if (justify) how.mode = d;
      }
    }
    if (!skip && bullets && (how.mode == 'l' || how.mode == 'b')) {
      int b = bulletOffset(p.lines[0], bulletChars, bulletLen);
      if (b >= 0) {
        bool accept = false;
        // The question is left out when the layout already answers it: the second line starts
        // under the bullet's text, or a single line fits the fill column.
        if (detect)
          accept =
              p.lines.size() > 1 ? leadingBlanks(p.lines[1]) == b : static_cast<int>(p.lines[0].size()) <= how.fillCol;
        if (!accept) {
          int r = askBullet(ed, choice);
          if (r < 0) return jo::abortCommand(ed, 0, 1);
          accept = r > 0;
        }
        if (accept) how.bulletOffset = b;
      }
    }
    std::vector<std::string> out = skip ? p.lines : fillLines(p.lines, how);
    if (!skip && !replaceParagraph(ed, p, out)) return 0;
    // Later paragraphs lie below this one, so its line number still holds when the dot is brought
    // back.
    if (done == 0) dotParagraphNo = p.firstNo;
    // On to the line after the paragraph.
    gotoLineNumber(w, p.firstNo + static_cast<int32_t>(out.size()));
  }
  if (startedInText) {
    gotoLineNumber(w, dotParagraphNo);
    dotAfterText(w, w.dotLine, dotParagraphNo, dotText);
  }
  w.updateFlags |= UPD_MOVE;
  return 1;
}

}  // namespace jo
