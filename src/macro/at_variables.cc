// The @ variables: macro arguments, the current line and character, keys,
// prompts, search groups.
#include "macro/at_variables.hh"

#include <algorithm>
#include <cstring>

#include "core/argument_source.hh"
#include "core/command_table.hh"
#include "core/editor.hh"
#include "core/exec_state.hh"
#include "display/message_line.hh"
#include "input/bindings.hh"
#include "input/history.hh"
#include "input/key_names.hh"
#include "input/key_reader.hh"
#include "input/prompt.hh"
#include "macro/line_tokens.hh"
#include "macro/macro_state.hh"
#include "macro/tokenizer.hh"
#include "macro/variables.hh"
#include "platform/glyph.hh"
#include "search/regex_api.hh"
#include "text/line_edit.hh"
#include "text/overwrite_chars.hh"
#include "text/text_state.hh"

namespace jo {

// Reads and writes the @ variables for the macro evaluator. Numbered arguments are not stored as
// values: the caller's line is put back for a moment and its tokens are evaluated again in the
// caller's scope. Variables that need operands, such as history entries, screen cells and prompts,
// take them from the line being executed through nextValue, so the order of those calls is the
// order of the tokens. Failures travel as the text kAbort, which has to be tested before a value
// is used. This declaration lets replaceLine use a function defined at the end.
int abortCommandResult(Editor& ed);

namespace {

// The next token of the line being executed, evaluated ("ABORT" when none).
std::string nextValue(Editor& ed) {
  MacroState& ms = ed.macro;
  std::string tok = takeToken(ms);
  if (tok.empty()) return std::string(kAbort);
  bool saved = ms.nameMode;
  // An operand is wanted as a value even when the variable around it is being resolved to a name.
  ms.nameMode = false;
  std::string v = evaluateToken(ed, tok);
  ms.nameMode = saved;
  return v;
}

// Falls back to the typed character when the id names no command, and to kError when the key is no
// plain character either.
std::string commandName(Editor& ed, int id, KeyCode key) {
  if (CommandEntry* e = ed.commands.byId(id)) return e->name;
  if (key.isPlainChar()) return std::string(1, static_cast<char>(key.v));
  return std::string(kError);
}

std::string boundName(Editor& ed, KeyCode k) {
  const KeyBinding* b = lookupBinding(ed, k);
  // An unbound key goes in as id -1, so a plain character can still be reported as itself.
  return commandName(ed, b ? b->command : -1, k);
}

// While it lives, the line being executed is the caller's, read from where
// the running call's arguments start, in the caller's scope.
class CallerLine {
 public:
  // The call must have a caller, which both users check first. The argument line is copied, not
  // moved, because later arguments are read from it again. These swaps nest: if the caller's token
  // is itself "@1", evaluating it builds another CallerLine one level further out.
  CallerLine(MacroState& ms, MacroCall* call) : ms_(ms), call_(call) {
    std::string arg = call->argLine;
    line_ = std::move(ms.line);
    pos_ = ms.pos;
    tokens_ = std::move(ms.tokens);
    hint_ = ms.tokenHint;
    ms.line = std::move(arg);
    ms.pos = call->argPos;
    ms.tokens = call->argTokens;
    ms.call = call->caller;
  }
  ~CallerLine() { restore(); }
  CallerLine(const CallerLine&) = delete;
  CallerLine& operator=(const CallerLine&) = delete;
  void restore() {
    // Lets name mode restore early without the destructor moving the already emptied members back
    // a second time.
    if (done_) return;
    done_ = true;
    ms_.call = call_;
    ms_.line = std::move(line_);
    ms_.pos = pos_;
    ms_.tokens = std::move(tokens_);
    ms_.tokenHint = hint_;
  }

 private:
  MacroState& ms_;
  MacroCall* call_;
  std::string line_;
  size_t pos_ = 0;
  LineTokensRef tokens_;
  size_t hint_ = 0;
  bool done_ = false;
};

// The n-th argument token of the running call, evaluated in the caller.
std::string macroArgument(Editor& ed, int n) {
  MacroState& ms = ed.macro;
  MacroCall* call = ms.call;
  if (!call->caller) return std::string(kAbort);
  CallerLine caller(ms, call);
  std::string v(kAbort);
  // Every token up to the n-th is evaluated, since a function or an @ variable takes further
  // tokens from the line and only evaluation finds where it ends. For "@3" the first two values
  // are worked out and thrown away, and whatever their evaluation does happens again.
  for (int i = 0; i < n; ++i) {
    std::string tok = takeToken(ms);
    if (tok.empty()) {
      v = std::string(kAbort);
      break;
    }
    v = evaluateToken(ed, tok);
  }
  return v;
}

// Replaces the dot line's text through the primitives, so undo and every
// window's dot, mark and anchors follow.
int replaceLine(Editor& ed, std::string_view value) {
  Window* wp = ed.curWindow();
  Buffer* bp = ed.curBuffer();
  if (mustBeEditable(ed) <= 0) return 0;
  // The line past the end of the text cannot be replaced, and a value with a newline would no
  // longer be one line.
  if (wp->dotLine == bp->head || value.find('\n') != std::string_view::npos) return abortCommandResult(ed);
  // The dot goes to the start of the line so that the deletion covers its whole length.
  wp->dotOffset = 0;
  if (!deleteText(ed, wp->dotLine->length, DEL_UNDO | DEL_STRING)) return 0;
  bool failed = false;
  insertText(ed, value, 0, InsUndo::Inserted, &failed);
  wp->dotOffset = 0;
  return failed ? 0 : 1;
}

// The name must already be checked as "h" or "h1" to "h4", because the digit indexes the table
// directly: "h3" gives File and plain "h" gives General.
HistoryKind historyOf(std::string_view s) {
  static constexpr HistoryKind kKinds[] = {HistoryKind::General, HistoryKind::Buffer, HistoryKind::Command,
                                           HistoryKind::File, HistoryKind::Search};
  return kKinds[s.size() == 2 ? s[1] - '0' : 0];
}

// Gives the flag a command would have left behind, so that setting @cl also changes how the next
// command sees its predecessor. Names outside the table give 0.
uint32_t chainFlag(std::string_view name) {
  static constexpr struct {
    std::string_view name;
    uint32_t flag;
  } kFlags[] = {
      {"backward-kill-word", CFLAG_KILL},
      {"copy-region", CFLAG_KILL},
      {"forward-kill-word", CFLAG_KILL},
      {"kill-line", CFLAG_KILL},
      {"kill-paragraph", CFLAG_KILL},
      {"kill-region", CFLAG_KILL},
      {"backward-line", CFLAG_LINE_MOTION},
      {"forward-line", CFLAG_LINE_MOTION},
      {"reyank", CFLAG_REYANK},
      {"undo", CFLAG_UNDO},
      {"yank", CFLAG_YANK},
  };
  for (const auto& f : kFlags)
    if (f.name == name) return f.flag;
  return 0;
}

std::string promptLine(Editor& ed, std::string_view t) {
  // @ml[F[T]]: F hexadecimal flags, T the type.
  int flags = 0;
  if (t.size() > 3) {
    char c = t[3];
    flags = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : 0;
  }
  char type = t.size() > 4 ? t[4] : '0';
  // The tokens come in a fixed order: prompt, default, initial text, completion list. "@ml3" has
  // flags 1 and 2 and so reads a prompt, a default and an initial text.
  std::string prompt = nextValue(ed);
  if (prompt == kAbort) return prompt;
  std::string def, init;
  if (flags & 1) def = nextValue(ed);
  if (flags & 2) init = nextValue(ed);
  // The list is read and dropped, since leaving it would shift whatever follows on the line.
  if (type == '9' || type == 'a') nextValue(ed);  // the completion list
  if (def == kAbort || init == kAbort) return std::string(kAbort);
  bool saved = ed.macro.argFromLine;
  // The answer has to come from the user, so fetches during the prompt must not read the macro
  // line.
  ed.macro.argFromLine = false;
  std::string answer = init;
  int r = ml_input(ed, prompt, (flags & 2) ? MLI_INITIAL : 0, answer, 1024);
  ed.macro.argFromLine = saved;
  if (r < 0) return std::string(kAbort);
  // The default stands in only for an empty answer; an abort has already returned.
  if (r == 0 && !def.empty()) return def;
  return answer;
}

std::string promptChar(Editor& ed, std::string_view t) {
  // Flag 1 adds a token with the accepted characters and flag 4 one with help text, so "@mc5"
  // reads prompt, accepted characters and help in that order.
  int flags = t.size() > 3 && t[3] >= '0' && t[3] <= '9' ? t[3] - '0' : 0;
  std::string prompt = nextValue(ed);
  std::string accept, help;
  if (flags & 1) accept = nextValue(ed);
  if (flags & 4) help = nextValue(ed);
  if (prompt == kAbort || accept == kAbort || help == kAbort) return std::string(kAbort);
  for (;;) {
    mlWriteText(ed, 0, prompt);
    KeyCode k = get_key(ed);
    if (k == ed.prefixes.abort) return std::string(kAbort);
    if (k.v == '?' && (flags & 4)) {
      mlWriteText(ed, 0, help);
      continue;
    }
    if (!k.isPlainChar()) continue;
    char c = static_cast<char>(k.v);
    // A character outside the accepted set is ignored and the question is asked again.
    if ((flags & 1) && accept.find(c) == std::string::npos) continue;
    return std::string(1, c);
  }
}

}  // namespace

bool argumentIsName(std::string_view t) {
  return t == "@wl" || t == "@wc" || t == "@cc" || t == "@cl" || t == "@?" || t == "@#" || t.substr(0, 2) == "@h";
}

std::string readArgumentVariable(Editor& ed, std::string_view t) {
  MacroState& ms = ed.macro;
  MacroCall* call = ms.call;
  Window* wp = ed.curWindow();
  Buffer* bp = ed.curBuffer();
  std::string_view s = t.substr(1);
  if (!s.empty() && s[0] >= '0' && s[0] <= '9') {
    int n = 0;
    for (char c : s) {
      if (c < '0' || c > '9')
        return mlWrite(ed, ML_ERROR, "[Unknown argument %s]", std::string(t).c_str()), std::string(kAbort);
      n = n * 10 + (c - '0');
      // Stops long digit strings before n can overflow; no more digits are looked at after that.
      if (n > 1000) break;
    }
    // "@0" is the name of the running macro.
    if (n == 0) return call->name;
    // Name mode wants the variable behind the argument, not its value, so that a write to "@1" can
    // reach the variable the caller passed.
    if (ms.nameMode) {
      // The caller's token names the variable; resolve it there.
      MacroCall* scope = nullptr;
      std::string name;
      MacroCall* inner = ms.call;
      if (!inner->caller) return std::string(kAbort);
      CallerLine caller(ms, inner);
      for (int i = 0; i < n; ++i) {
        std::string tok = takeToken(ms);
        if (tok.empty()) {
          name = std::string(kAbort);
          break;
        }
        // Starts from the caller's scope for each token. Evaluation may move nameScope further out
        // when the token is itself an argument of the caller, and the last setting is the one
        // kept.
        ms.nameScope = ms.call;
        name = evaluateToken(ed, tok);
        scope = ms.nameScope;
      }
      // The running call's line and scope come back first, then the scope found is handed over
      // beside the name.
      caller.restore();
      ms.nameScope = scope;
      return name;
    }
    return macroArgument(ed, n);
  }
  if (s == "wl") {
    if (!wp || wp->dotLine == bp->head) return "";
    return std::string(wp->dotLine->text(), std::min<int>(wp->dotLine->length, kMaxToken));
  }
  if (s == "wc") {
    if (!wp || wp->dotLine == bp->head) return "";
    // At the end of a line the current character is its newline.
    if (wp->dotOffset >= wp->dotLine->length) return "\n";
    return std::string(1, wp->dotLine->at(wp->dotOffset));
  }
  if (s == "cc") return commandName(ed, ed.exec.thisCommand, ed.exec.thisKey);
  if (s == "cck") return key_string(ed.prefixes, ed.exec.thisKey);
  if (s == "cl") return commandName(ed, ed.exec.lastCommand, ed.exec.lastKey);
  if (s == "clk") return key_string(ed.prefixes, ed.exec.lastKey);
  // "@cg" reads a whole command key and "@cq" a single key; both wait for input.
  if (s == "cg" || s == "cq") return boundName(ed, s == "cg" ? read_command_key(ed) : get_key(ed));
  if (s == "cgk") return key_string(ed.prefixes, read_command_key(ed));
  if (s == "cqk") {
    KeyCode k = get_key(ed);
    if (k.isPlainChar()) return std::string(1, static_cast<char>(k.v));
    return key_string(ed.prefixes, k);
  }
  if (s == "?") return call->argFlag ? "1" : "0";
  if (s == "#") return intToString(call->arg);
  if (s == "p") return call->caller ? call->caller->name : "";
  if (s.size() == 2 && s[0] == 's' && s[1] >= '0' && s[1] <= '9') {
    std::string v;
    if (!matchGroupValue(ed, s[1] - '0', v)) return std::string(kAbort);
    return v;
  }
  if (s == "h" || (s.size() == 2 && s[0] == 'h' && s[1] >= '1' && s[1] <= '4')) {
    std::string v = nextValue(ed);
    if (v == kAbort) return v;
    const auto& list = historyList(ed, historyOf(s));
    int n = macroInt(v);
    // An index outside the history gives an empty value, not an abort.
    if (n < 0 || n >= static_cast<int>(list.size())) return "";
    return list[n];
  }
  if (s == "y") {
    if (ed.text.killRing.empty()) return std::string(kAbort);
    std::string all;
    // The newest kill may be held in several blocks, which are joined before the cut to kMaxToken.
    for (const std::string& b : ed.text.killRing.front().blocks) all += b;
    return all.substr(0, kMaxToken);
  }
  if (s == "fs" || s == "fss") {
    // The row token comes before the column token, and both are read before either is tested.
    std::string rv = nextValue(ed), cv = nextValue(ed);
    if (rv == kAbort || cv == kAbort) return std::string(kAbort);
    int r = macroInt(rv), c = macroInt(cv);
    if (!ed.curFrame || r < 0 || c < 0) return "";
    const auto& rows = ed.curFrame->view.rows;
    // Cells outside the drawn rows or the frame's width read as empty.
    if (r >= static_cast<int>(rows.size()) || c >= static_cast<int>(rows[r].chars.size()) || c >= ed.curFrame->width)
      return "";
    if (s == "fs") {
      std::string text;
      appendGlyphText(text, rows[r].glyph(c));
      return text;
    }
    return intToString(c < static_cast<int>(rows[r].schemes.size()) ? rows[r].schemes[c] / 8 : 0);
  }
  if (s.substr(0, 2) == "mc") return promptChar(ed, t);
  if (s.substr(0, 2) == "ml") return promptLine(ed, t);
  mlWrite(ed, ML_ERROR, "[Unknown argument %s]", std::string(t).c_str());
  return std::string(kAbort);
}

// Returns above 0 when the value was stored. The scope is the call that owns "@?" and "@#", which
// need not be the running one when the name was resolved through an argument.
int writeArgumentVariable(Editor& ed, std::string_view t, std::string_view value, MacroCall* scope) {
  std::string_view s = t.substr(1);
  Window* wp = ed.curWindow();
  Buffer* bp = ed.curBuffer();
  if (s == "wl") return replaceLine(ed, value);
  if (s == "wc") {
    if (!wp || wp->dotLine == bp->head || wp->dotOffset >= wp->dotLine->length)
      return mlWrite(ed, ML_ERROR, "[Cannot set @wc here]");
    if (mustBeEditable(ed) <= 0) return 0;
    if (value.empty()) return 0;
    // Only the first byte of the value is used.
    return overwriteChars(ed, *wp, wp->dotOffset, value.substr(0, 1), UPD_LINES);
  }
  if (s == "cc" || s == "cl") {
    int id = ed.commands.find(value);
    if (s == "cc") {
      ed.exec.thisCommand = id;
    } else {
      ed.exec.lastCommand = id;
      // Only "@cl" carries a flag, because the next command looks at the one before it.
      ed.exec.lastFlag = chainFlag(value);
    }
    return 1;
  }
  if (s == "cck" || s == "clk") {
    KeyCode k = parse_key_string(ed.prefixes, value);
    if (k.valid()) (s == "cck" ? ed.exec.thisKey : ed.exec.lastKey) = k;
    return 1;
  }
  if (s == "?") {
    scope->argFlag = macroInt(value) != 0;
    return 1;
  }
  if (s == "#") {
    scope->arg = macroInt(value);
    return 1;
  }
  if (s == "h" || (s.size() == 2 && s[0] == 'h' && s[1] >= '1' && s[1] <= '4')) {
    // Setting a history variable adds an entry to that history; it does not replace one.
    historyAdd(ed, historyOf(s), value);
    return 1;
  }
  return mlWrite(ed, ML_ERROR, "[Cannot set variable %s]", std::string(t).c_str());
}

int abortCommandResult(Editor& ed) { return mlWrite(ed, ML_ABORT, "[Aborted]"); }

}  // namespace jo
