// The hilight command: defining tables and adding or removing their tokens.
#include <algorithm>
#include <string>

#include "core/commands.hh"
#include "core/editor.hh"
#include "display/colors.hh"
#include "display/message_line.hh"
#include "hilight/hilight_table.hh"
#include "core/argument_source.hh"
#include "macro/macro_exec.hh"
#include "hilight/hilight_state.hh"
#include "display/display_state.hh"

namespace jo {
namespace {

// One prompt of up to 1024 characters: 1, 0 for an empty answer, -1 aborted.
int ask(Editor& ed, const char* prompt, std::string& out) { return fetchArgument(ed, prompt, 0, out, 1024); }

// A scheme answer: empty gives dflt; a bad number fails after the message.
bool askScheme(Editor& ed, const char* prompt, uint16_t dflt, uint16_t& out) {
  // The number read is an index into the schemes, and what goes out is that index times 8. The
  // default must already be in that multiplied form, since it is passed on unchanged.
  int v;
  bool empty;
  if (!fetchNumberArgument(ed, prompt, v, &empty)) return false;
  if (empty) {
    out = dflt;
    return true;
  }
  if (v < 0 || v >= static_cast<int>(ed.display.schemes.size())) {
    mlWrite(ed, ML_ERROR, "[Invalid color-scheme index %d]", v);
    return false;
  }
  // Index 3 is stored as 24. The range check above has to use the plain index, before this step.
  out = static_cast<uint16_t>(v * 8);
  return true;
}

// Called after each successful change to a table or its tokens. It raises the generation count and
// marks the display as garbage, so a new path that edits a table must call it too.
void tablesChanged(Editor& ed) {
  ++ed.hilight.generation;
  ed.display.garbage = true;
}

int defineTable(Editor& ed) {
  int no, flags, lines = 0, sel = 0;
  if (!fetchNumberArgument(ed, "Hi no", no)) return 0;
  if (no < 1 || no > 255) return 0;
  if (!fetchNumberArgument(ed, "Flags", flags)) return 0;
  // The line count is asked for only with the look-back flag; otherwise it stays 0.
  if ((flags & HT_LOOK_BACK) && !fetchNumberArgument(ed, "Lines", lines)) return 0;
  if (flags & HT_SELECTOR) {
    if (!fetchNumberArgument(ed, "Ind no", sel)) return 0;
    // A selector must name an indentation table that already exists, so that table has to be
    // defined first.
    if (sel < 1 || sel > 255 || !ed.hilight.indentTables[sel]) return 0;
  }
  // The new table is built apart and stored only after the last prompt. A cancelled or bad answer
  // therefore leaves the old table in place.
  auto t = std::make_unique<HilightTable>();
  t->flags = static_cast<uint8_t>(flags);
  t->lines = static_cast<uint8_t>(std::clamp(lines, 0, 255));
  t->selector = static_cast<uint8_t>(sel);
  if (!askScheme(ed, "Scheme", static_cast<uint16_t>(ed.settings.globalScheme * 8), t->scheme)) return 0;
  if (!askScheme(ed, "Trunc scheme", ed.display.truncScheme, t->truncScheme)) return 0;
  // Replacing the pointer destroys a table already held under this number, together with its
  // tokens.
  ed.hilight.tables[no] = std::move(t);
  tablesChanged(ed);
  return 1;
}

// Case folding is settled here, when the pattern is compiled, from the flag of the table that will
// hold it.
bool compileOrSay(Editor& ed, const std::string& text, bool fold, HilightPattern& p) {
  std::string err;
  if (compilePattern(text, fold, p, err)) return true;
  mlWriteText(ed, ML_ERROR, err);
  return false;
}

int tokenCommand(Editor& ed, int n) {
  int no, type;
  if (!fetchNumberArgument(ed, "Hi no", no)) return 0;
  if (no < 1 || no > 255 || !ed.hilight.tables[no]) return 0;
  HilightTable& T = *ed.hilight.tables[no];
  if (!fetchNumberArgument(ed, "Type", type)) return 0;
  HilightToken tok;
  tok.type = static_cast<uint16_t>(type);
  // A column token has no pattern. Its start column, written as decimal text, serves as its
  // source, so removal finds it by the same text: a start of 300 is clamped to 255 and becomes
  // "255".
  if (type & TOK_COLUMNS) {
    int from, to = 0;
    if (!fetchNumberArgument(ed, "From", from)) return 0;
    tok.from = static_cast<uint8_t>(std::clamp(from, 0, 255));
    tok.source = std::to_string(tok.from);
    if (n < 0) {
      T.remove(tok.source, tok.type);
      tablesChanged(ed);
      return 1;
    }
    if (!fetchNumberArgument(ed, "To", to)) return 0;
    // The ends are compared as typed, before clamping, so 20 to 10 is refused while 10 to 10
    // passes.
    if (to < from) return 0;
    tok.to = static_cast<uint8_t>(std::clamp(to, 0, 255));
  } else {
    if (ask(ed, "Token", tok.source) < 0) return 0;
    if (n < 0) {
      T.remove(tok.source, tok.type);
      tablesChanged(ed);
      return 1;
    }
    if (!compileOrSay(ed, tok.source, T.foldCase(), tok.pattern)) return 0;
    // The line-start flag comes from the compiled pattern, so this step has to follow the compile.
    if (tok.pattern.startOfLine) tok.type |= TOK_LINE_START;
    if ((type & TOK_REPLACE) && ask(ed, "Replace", tok.replace) < 0) return 0;
    if (type & TOK_BRACKET) {
      if (ask(ed, "Close", tok.closeSource) < 0) return 0;
      if (!compileOrSay(ed, tok.closeSource, T.foldCase(), tok.close)) return 0;
      if ((type & TOK_REPLACE) && ask(ed, "Replace", tok.closeReplace) < 0) return 0;
      std::string ig;
      if (ask(ed, "Ignore", ig) < 0) return 0;
      // Only the first byte of the answer counts, as 0 to 255; -1 means no ignore character.
      tok.ignore = ig.empty() ? -1 : static_cast<unsigned char>(ig[0]);
    }
    if (type & TOK_CONTINUE) {
      if (ask(ed, "Continue", tok.cont) < 0) return 0;
      if ((type & TOK_REPLACE) && ask(ed, "Replace", tok.contReplace) < 0) return 0;
    }
    if (type & TOK_BRANCH) {
      int h;
      if (!fetchNumberArgument(ed, "hilno", h)) return 0;
      // Zero is accepted here, although tables themselves are numbered from 1.
      if (h < 0 || h > 255) return 0;
      tok.hilno = static_cast<uint8_t>(h);
    }
  }
  // An empty answer takes the table's own scheme, already multiplied by 8.
  if (!askScheme(ed, "Scheme", T.scheme, tok.scheme)) return 0;
  T.put(std::move(tok));
  tablesChanged(ed);
  return 1;
}

}  // namespace

namespace cmd {

// An argument of 0 defines a table, a negative one removes a token and a positive one adds a
// token.
int hilight(Editor& ed, int, int n) { return n == 0 ? defineTable(ed) : tokenCommand(ed, n); }

}  // namespace cmd
}  // namespace jo
