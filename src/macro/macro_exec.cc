// The interpreter: command lines, directives, bodies and their loops.
#include "macro/macro_exec.hh"

#include <climits>
#include <cstring>
#include <new>

#include "core/command_table.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "core/loop.hh"
#include "core/out_of_memory.hh"
#include "display/display_state.hh"
#include "display/message_line.hh"
#include "display/screen_update.hh"
#include "input/key_names.hh"
#include "input/key_reader.hh"
#include "macro/execute_file.hh"
#include "macro/line_tokens.hh"
#include "macro/macro_state.hh"
#include "macro/tokenizer.hh"
#include "macro/variables.hh"
#include "platform/platform.hh"
#include "text/buffer_list.hh"
#include "text/line_edit.hh"
#include "text/window_loan.hh"

namespace jo {
namespace {

// Interprets the macro language line by line. runBody walks a ring of lines and gives each to
// runLine, which installs it as the current line for runParsedLine to run as a command or hand to
// directive. A directive does not move through the body itself: it leaves its request in
// ms.action, ms.skipLevel, ms.gotoLabel or ms.jumpOffset, and runBody acts on it once the line has
// returned. This state is shared through ed.macro, so bodies and lines save what they replace and
// put it back. Results above 0 mean success, 0 or less failure.
constexpr int kMaxDepth = 20;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view lineText(const Line* lp) { return {lp->text(), lp->length}; }

std::string_view skipBlanks(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && isBlank(s[i])) ++i;
  return s.substr(i);
}

// A condition token's truth; -1 when it gives "ABORT".
int condition(Editor& ed) {
  MacroState& ms = ed.macro;
  std::string tok = takeToken(ms);
  std::string v = evaluateToken(ed, tok);
  // Tested on the text, because once converted to a number it could not be told from an ordinary
  // value.
  if (v == kAbort) return -1;
  return macroInt(v) != 0;
}

// A number argument; false when it is missing or "ABORT".
bool numberArg(Editor& ed, int& n) {
  MacroState& ms = ed.macro;
  std::string tok = takeToken(ms);
  if (tok.empty()) return false;
  std::string v = evaluateToken(ed, tok);
  if (v == kAbort) return false;
  n = macroInt(v);
  return true;
}

// Runs the directive in tok. Only the three characters after the '!' count, so "!endif" is matched
// as "end". A result of 1 lets the body go on, also when the line was skipped; 0 fails the line.
int directive(Editor& ed, const std::string& tok) {
  MacroState& ms = ed.macro;
  std::string_view d = std::string_view(tok).substr(1, 3);
  auto is = [&](std::string_view name) { return d == name; };
  // At 0 lines run; at 1 a false branch is skipped and a later "els" or "eli" may take over; at 2
  // everything up to the closing directive is skipped. Nested openers add 2 and their closers take
  // it off: an inner !if met at 1 makes 3, so its own !else is ignored, and its !endif brings back
  // 1.
  if (ms.skipLevel) {
    if (is("if") || is("whi") || is("rep")) {
      ms.skipLevel += 2;
    } else if (is("end") || is("don") || is("unt")) {
      if (ms.skipLevel == 1 && is("end"))
        ms.skipLevel = 0;
      else if (ms.skipLevel > 1)
        ms.skipLevel -= 2;
    } else if (ms.skipLevel == 1 && is("els")) {
      ms.skipLevel = 0;
    } else if (ms.skipLevel == 1 && is("eli")) {
      ms.skipLevel = 0;
      // At level 1 no earlier branch was taken, so this condition decides; it is not evaluated in
      // any other skipped state.
      int c = condition(ed);
      if (c < 0) return 0;
      if (!c) ms.skipLevel = 1;
    }
    return 1;
  }
  if (is("if")) {
    int c = condition(ed);
    if (c < 0) return 0;
    if (!c) ms.skipLevel = 1;
    return 1;
  }
  // Reaching one of these while lines run means the branch above was taken, so the rest is skipped
  // up to the end of the !if.
  if (is("eli") || is("els")) {
    ms.skipLevel = 2;
    return 1;
  }
  if (is("end")) return 1;
  // A false loop skips at 2, not 1, so that the closing !done brings the level to 0 and no !else
  // can end the skip early.
  if (is("whi")) {
    int c = condition(ed);
    if (c < 0) return 0;
    if (c)
      ms.action = LineAction::WhileOpen;
    else
      ms.skipLevel = 2;
    return 1;
  }
  if (is("don")) return ms.action = LineAction::Done, 1;
  if (is("con")) return ms.action = LineAction::Continue, 1;
  if (is("rep")) return ms.action = LineAction::Repeat, 1;
  if (is("unt")) {
    int c = condition(ed);
    if (c < 0) return 0;
    ms.action = c ? LineAction::UntilTrue : LineAction::UntilFalse;
    return 1;
  }
  // The conditional form reads its condition first; when that is false the label stays unread and
  // the body goes on with the next line.
  if (is("got") || is("tgo")) {
    if (is("tgo")) {
      int c = condition(ed);
      if (c < 0) return 0;
      if (!c) return 1;
    }
    ms.gotoLabel = takeToken(ms);
    ms.action = LineAction::Goto;
    return 1;
  }
  if (is("jum") || is("tju")) {
    if (is("tju")) {
      int c = condition(ed);
      if (c < 0) return 0;
      if (!c) return 1;
    }
    if (!numberArg(ed, ms.jumpOffset)) return 0;
    ms.action = LineAction::Jump;
    return 1;
  }
  if (is("ret")) {
    int n = 1;
    bool given = numberArg(ed, n);
    ms.call->forceLevel = 1;
    ms.action = LineAction::Return;
    // jumpOffset carries the result to runBody: "!return 0" gives 0, while another number, or
    // none, gives 1.
    ms.jumpOffset = given && n == 0 ? 0 : 1;
    return 1;
  }
  // "bel" rings with or without a number and goes on; "abo" rings only when given one and then
  // fails the line. A number of 0 is passed to bell as 0, and a piped start rings nothing.
  if (is("abo") || is("bel")) {
    int n = 1;
    bool given = numberArg(ed, n);
    if (!ed.start.piped && (given || is("bel"))) bell(ed, n != 0 ? 1 : 0);
    return is("bel") ? 1 : 0;
  }
  if (is("ema")) return mlWrite(ed, ML_ERROR, "[Unexpected !emacro]");
  return mlWrite(ed, ML_ERROR, "[Unknown directive %s]", tok.c_str());
}

// The command a line's word names; the line's tokens remember it, for as
// long as the entry of that number has that name.
int commandNamed(Editor& ed, const std::string& name, const LineToken* word) {
  if (word && word->commandId >= 0) {
    const CommandEntry* e = ed.commands.byId(word->commandId);
    if (e && e->name == name) return word->commandId;
  }
  int id = ed.commands.find(name);
  // A failed lookup leaves a negative id, so the next run of the line searches again and finds a
  // macro defined in the meantime.
  if (word) word->commandId = id;
  return id;
}

int runParsedLine(Editor& ed) {
  MacroState& ms = ed.macro;
  std::string_view rest = skipBlanks(ms.line);
  if (rest.empty() || rest[0] == ';' || rest[0] == '*') return 1;
  // Force holds for one line only, so it is cleared before the prefixes below count it up.
  ms.call->forceLevel = 0;
  bool keyboard = false;
  std::string tok;
  const LineToken* word = nullptr;
  // The prefixes may come in either order and "for" may be repeated, each one adding a level; any
  // other word starting with '!' is a directive and takes over the line.
  for (;;) {
    tok = takeToken(ms, &word);
    if (tok.empty() || tok[0] != '!') break;
    std::string_view d = std::string_view(tok).substr(1, 3);
    if (d == "for") {
      ++ms.call->forceLevel;
    } else if (d == "nma") {
      keyboard = true;
    } else {
      return directive(ed, tok);
    }
  }
  // Skipping is checked only after the directives had their turn, since they must be seen in
  // skipped lines to keep the nesting right.
  if (ms.skipLevel || tok.empty()) return 1;
  int f = 0, n = 1;
  // A first token that is not a literal is the command's argument: a value of 3 gives f = 1 and n
  // = 3, and without one the command gets f = 0 and n = 1. A literal word must then follow as the
  // command's name, or the line fails.
  if (tokenKind(tok) != TokenKind::Literal) {
    std::string v = evaluateToken(ed, tok);
    if (v == kAbort) return 0;
    f = 1;
    n = clampArgument(macroInt(v));
    tok = takeToken(ms, &word);
    if (tokenKind(tok) != TokenKind::Literal || tok.empty()) return 0;
  }
  int id = commandNamed(ed, tok, word);
  if (id < 0) return mlWrite(ed, ML_ERROR, "[No such command \"%s\"]", tok.c_str());
  bool savedSource = ms.argFromLine;
  // With "nma" the command does not take its arguments from this line; the setting lasts for this
  // one command.
  ms.argFromLine = !keyboard;
  int32_t savedThis = ed.exec.thisCommand;
  ed.exec.thisCommand = id;
  // Whether this command met the abort key, and whether one of its
  // arguments failed, apart from what lines before or around it met.
  const bool abortBefore = ed.exec.abortPending;
  const bool fetchFailedBefore = ms.fetchFailed;
  ed.exec.abortPending = false;
  ms.fetchFailed = false;
  int r = executeCommand(ed, id, f, n);
  const bool userAbort = ed.exec.abortPending;
  const bool fetchFailed = ms.fetchFailed;
  ed.exec.abortPending = abortBefore || userAbort;
  ms.fetchFailed = fetchFailedBefore;
  ed.exec.thisCommand = savedThis;
  ms.argFromLine = savedSource;
  // A failed argument fails the line even when the command reported success; an abort is left to
  // the handling below.
  if (fetchFailed && !userAbort) r = 0;
  ed.exec.status = r > 0 ? 1 : 0;
  if (r > 0) return 1;
  int force = ms.call->forceLevel;
  // One level of force turns an ordinary failure into success. An abort needs two, and then
  // pending input is thrown away and only this command's abort is forgotten, not one that was
  // pending before it.
  if (!userAbort) return force >= 1 ? 1 : r;
  if (force >= 2) {
    flushInput(ed);
    ed.exec.abortPending = abortBefore;
    return 1;
  }
  // An unforced abort always returns a negative value, even when the command itself returned 0.
  return r < 0 ? r : -1;
}

// Stores a line of a definition being collected, or ends the definition.
void collectLine(Editor& ed, std::string_view text) {
  MacroState& ms = ed.macro;
  // State 2 collects help text, where every line is kept as it stands, blank and ';' lines
  // included, until one starts with "!ehe".
  if (ms.defining == 2) {
    if (text.substr(0, 4) == "!ehe") {
      ms.defining = 0;
      ms.collect = nullptr;
    } else {
      ms.helpLines.emplace_back(text);
    }
    return;
  }
  text = skipBlanks(text);
  // Dropped lines are not part of the body, so line numbers in failure reports count the stored
  // lines, not those of the source.
  if (text.empty() || text[0] == ';') return;
  if (text.substr(0, 4) == "!ema") {
    if (ms.collectNesting == 0) {
      ms.defining = 0;
      ms.collect = nullptr;
      return;
    }
    // This !emacro closes an inner definition, so it is stored as well; the inner macro is defined
    // when the outer one runs.
    --ms.collectNesting;
  } else {
    size_t pos = 0;
    std::string first = nextToken(text, pos);
    // An argument may stand before the command, as in "0 define-macro name"; stepping over it
    // keeps the nesting count right.
    if (!first.empty() && tokenKind(first) != TokenKind::Literal) first = nextToken(text, pos);
    if (first == "define-macro") ++ms.collectNesting;
  }
  appendLine(ms.collect->body, text);
}

// The line "*label" and its number (from 1), or null.
Line* findLabel(Line* head, std::string_view label, int& number) {
  number = 1;
  for (Line* lp = head->next; lp != head; lp = lp->next, ++number) {
    std::string_view t = skipBlanks(lineText(lp));
    // The label must match as a whole word: "top" finds "*top" and "*top x" but not "*topmost".
    // The first match from the start of the body wins.
    if (t.size() < label.size() + 1 || t[0] != '*' || t.substr(1, label.size()) != label) continue;
    if (t.size() == label.size() + 1 || isBlank(t[label.size() + 1])) return lp;
  }
  return nullptr;
}

// The number (from 1) of a body line.
int lineNumber(Line* head, const Line* target) {
  int no = 1;
  for (const Line* p = head->next; p != target && p != head; p = p->next) ++no;
  return no;
}

// The step prompt; -1 to abort the body, 0 to run the line without stepping into calls.
int stepPrompt(Editor& ed, std::string_view name, int lineNo, std::string_view text) {
  MacroState& ms = ed.macro;
  std::string prompt =
      mlFormat("%s:%d:%d [%s] ? ", std::string(name).c_str(), lineNo, ms.skipLevel, std::string(text).c_str());
  for (;;) {
    int saved = ed.exec.macroRunning;
    ed.exec.macroRunning = 0;
    mlWriteText(ed, 0, prompt);
    updateScreen(ed, true);
    ed.exec.macroRunning = saved;
    // With bit 0x08 each line is shown without waiting for a key.
    if (ms.debug & 0x08) return 1;
    KeyCode k = get_key(ed);
    if (k == ed.prefixes.abort) return -1;
    int c = k.isPlainChar() ? std::tolower(k.v) : 0;
    if (c == 'c') {
      // Clearing bit 0x02 ends the prompting. Returning 1 matters here, because after a 0 runBody
      // would set the bit again.
      ms.debug &= ~0x02;
      return 1;
    }
    if (c == 's') return 1;
    if (c == 'v') {
      // The variable's name must come from the keyboard, not from the macro's own line.
      bool src = ms.argFromLine;
      ms.argFromLine = false;
      cmd::describeVariable(ed, 0, 1);
      ms.argFromLine = src;
      continue;
    }
    if (k.v == 0x0c) {
      redrawFrame(ed, 1);
      continue;
    }
    if (c == '?') {
      prompt = "(C)ontinue, (S)tep, (V)ariable, <any>=next, (^G)Abort, (^L)redraw ? ";
      continue;
    }
    return 0;
  }
}

// Adds the body's failing line to the trace of the failure unwinding, or
// starts one with the message the line wrote.
void noteFailure(Editor& ed, std::string_view body, int line, const std::string& text, uint32_t errorsBefore) {
  FailureTrace& t = ed.macro.failure;
  // The innermost failing body starts the trace and its callers add their lines as the failure
  // passes up, so the frames run from the inside out.
  if (!t.pending) {
    t.pending = true;
    t.frames.clear();
    // Without a new error since the line began, lastError belongs to something earlier, and the
    // message stays empty.
    t.message = ed.display.errorCount != errorsBefore ? ed.display.lastError : std::string();
  }
  t.frames.push_back({std::string(body), line, text});
}

bool anyForce(const MacroState& ms) {
  for (const MacroCall* c = ms.call; c; c = c->caller)
    if (c->forceLevel) return true;
  return false;
}

}  // namespace

namespace {

// Runs text as the line being executed, with its tokens when they are known;
// the line it interrupts is put back on every way out.
int runLine(Editor& ed, std::string_view text, LineTokensRef tokens = {}) {
  MacroState& ms = ed.macro;
  struct Restore {
    MacroState& ms;
    std::string line;
    size_t pos;
    LineTokensRef tokens;
    size_t hint;
    ~Restore() {
      ms.line.swap(line);
      ms.pos = pos;
      ms.tokens = std::move(tokens);
      ms.tokenHint = hint;
      // Each line would otherwise allocate its copy afresh.
      try {
        ms.spareLines.push_back(std::move(line));
      } catch (const std::bad_alloc&) {
      }
    }
  } saved{ms, {}, ms.pos, std::move(ms.tokens), ms.tokenHint};
  // Reuses the storage of a finished line: the spare string becomes ms.line and the interrupted
  // line moves into saved. On the way out they change places again and the spare goes back to the
  // list.
  if (!ms.spareLines.empty()) {
    saved.line.swap(ms.spareLines.back());
    ms.spareLines.pop_back();
  }
  saved.line.swap(ms.line);
  ms.line.assign(text);
  ms.pos = 0;
  ms.tokens = std::move(tokens);
  ms.tokenHint = 0;
  return runParsedLine(ed);
}

}  // namespace

int runCommandLine(Editor& ed, std::string_view text) {
  // A line run from inside a command (execute-line, @mx) leaves the force of
  // the line that runs that command as it found it.
  MacroCall* call = ed.macro.call;
  const int force = call->forceLevel;
  int r = runLine(ed, text);
  call->forceLevel = force;
  return r;
}

int runBody(Editor& ed, Line* head, VariableList variables, std::string_view name, int f, int n,
            std::shared_ptr<BodyTokens> tokens) {
  MacroState& ms = ed.macro;
  // abortPending makes this an abort for the calling lines, so a single level of force does not
  // absorb it.
  if (ms.call->depth >= kMaxDepth) {
    ed.exec.abortPending = true;
    return mlWrite(ed, ML_ABORT, "[Macro recursion gone too deep]");
  }
  // The call is a local linked in through ms.call, and it takes the calling line, position and
  // tokens with it, since ms.line is about to be replaced by the body's lines.
  MacroCall call;
  call.caller = ms.call;
  call.variables = variables;
  call.name.assign(name);
  call.argLine = ms.line;
  call.argPos = ms.pos;
  call.argTokens = ms.tokens;
  call.argFlag = f;
  call.arg = n;
  call.depth = ms.call->depth + 1;
  std::string savedLine = std::move(ms.line);
  size_t savedPos = ms.pos;
  LineTokensRef savedTokens = std::move(ms.tokens);
  size_t savedHint = ms.tokenHint;
  int savedSkip = ms.skipLevel;
  // A body run from a buffer splits its lines for this run only.
  if (!tokens) tokens = std::make_shared<BodyTokens>(false);
  bool savedSource = ms.argFromLine;
  ms.call = &call;
  // Each body starts with nothing skipped, and the caller's level comes back at the end, so an !if
  // left open here cannot skip lines of the caller.
  ms.skipLevel = 0;
  ++ed.exec.macroRunning;

  // The body remembers one open !while and one open !repeat, as the line to go back to.
  Line* whileLine = nullptr;
  Line* repeatLine = nullptr;
  // Their numbers; a buffer's lines may move while it runs, so there they are counted again.
  int whileNo = 0, repeatNo = 0;
  auto numberOf = [&](Line* target, int remembered) {
    return tokens->linesFixed() ? remembered : lineNumber(head, target);
  };
  int result = 1;
  int lineNo = 1;
  Line* lp = head->next;
  Line* failed = nullptr;
  uint32_t lineErrors = ed.display.errorCount;
  while (lp != head) {
    std::string_view text = lineText(lp);
    int savedDebug = -1;
    // A failure before this line was absorbed, or this body would have ended.
    ms.failure.pending = false;
    lineErrors = ed.display.errorCount;
    // Bit 0x02 asks before each line that would run. Skipped lines are shown only with bit 0x04,
    // except that at level 1 a line starting with "!el" is shown too, as it may end the skipping.
    if ((ms.debug & 0x02) &&
        (ms.skipLevel == 0 || (ms.debug & 0x04) || (ms.skipLevel == 1 && skipBlanks(text).substr(0, 3) == "!el"))) {
      int s = stepPrompt(ed, name, lineNo, text);
      if (s < 0) {
        result = -1;
        failed = lp;
        break;
      }
      if (s == 0) {
        // Taking the bit away while the line runs keeps the bodies it calls from prompting.
        savedDebug = ms.debug;
        ms.debug &= ~0x02;
      }
    }
    // The counter is shared by all bodies and keeps polling cheap: after a poll, 100 lines see the
    // values 100 down to 1, and the line after them sees 0 and polls again.
    if (ms.pollCounter-- == 0) {
      ms.pollCounter = 100;
      if (pollAbort(ed)) {
        ed.exec.abortPending = true;
        ms.skipLevel = 0;
        ms.defining = 0;
        result = -1;
        failed = lp;
        break;
      }
    }
    ms.action = LineAction::None;
    int r;
    if (ms.defining) {
      collectLine(ed, text);
      r = 1;
    } else {
      ms.argFromLine = true;
      try {
        r = runLine(ed, text, tokens->line(static_cast<size_t>(lineNo - 1), text));
      } catch (const std::bad_alloc&) {
        // The line fails; the body's own state is put back below as for any failure.
        r = reportOutOfMemory(ed);
      }
    }
    // Only bit 0x02 comes back, so other debug bits that the line changed keep their new values.
    if (savedDebug >= 0) ms.debug |= savedDebug & 0x02;
    if (r <= 0) {
      result = r;
      failed = lp;
      break;
    }
    // An exit command ends everything: nothing runs after it.
    if (ed.exitRequested) break;
    Line* next = lp->next;
    int nextNo = lineNo + 1;
    switch (ms.action) {
      case LineAction::None:
        break;
      case LineAction::WhileOpen:
        whileLine = lp;
        whileNo = lineNo;
        break;
      case LineAction::Done:
      case LineAction::Continue: {
        if (!whileLine) {
          result = mlWrite(ed, ML_ERROR, "No while");
          failed = lp;
          goto done;
        }
        // Both go back to the !while line itself, which evaluates its condition again. After !done
        // the line is forgotten: a true condition records it anew, and a false one leaves the
        // loop.
        next = whileLine;
        nextNo = numberOf(whileLine, whileNo);
        if (ms.action == LineAction::Done) whileLine = nullptr;
        break;
      }
      case LineAction::Repeat:
        if (repeatLine) {
          result = mlWrite(ed, ML_ERROR, "Nested Repeat");
          failed = lp;
          goto done;
        }
        repeatLine = lp;
        repeatNo = lineNo;
        break;
      case LineAction::UntilFalse:
      case LineAction::UntilTrue:
        if (!repeatLine) {
          result = mlWrite(ed, ML_ERROR, "No repeat set");
          failed = lp;
          goto done;
        }
        if (ms.action == LineAction::UntilFalse) {
          // Goes to the line after !repeat, because running !repeat again while repeatLine is set
          // would be reported as nested.
          next = repeatLine->next;
          nextNo = numberOf(next, repeatNo + 1);
        } else {
          repeatLine = nullptr;
        }
        break;
      case LineAction::Return:
        result = ms.jumpOffset ? 1 : 0;
        goto done;
      case LineAction::Goto: {
        int targetNo = 0;
        // The search covers the whole body, so a label may lie before or after this line; running
        // the label line itself does nothing.
        Line* target = findLabel(head, ms.gotoLabel, targetNo);
        if (!target) {
          result = mlWrite(ed, ML_ERROR, "No such label");
          failed = lp;
          goto done;
        }
        next = target;
        nextNo = targetNo;
        break;
      }
      case LineAction::Jump: {
        int k = ms.jumpOffset;
        next = lp;
        nextNo = lineNo;
        for (; k > 0 && next != head; --k, ++nextNo) next = next->next;
        for (; k < 0 && next->prev != head; ++k, --nextNo) next = next->prev;
        break;
      }
    }
    // Bit 0x80 reports one line and clears itself.
    if ((ms.debug & 0x80)) {
      mlWrite(ed, 0, "[%s:: %s executing %s, line %d]", std::string(text).c_str(), "Halt", std::string(name).c_str(),
              lineNo);
      ms.debug &= ~0x80;
    }
    lp = next;
    lineNo = nextNo;
  }
done:
  // The body came to its end while a macro was still being collected, so the definition is closed
  // here instead of swallowing lines run later.
  if (ms.defining == 1 && result > 0 && ms.collect && failed == nullptr) {
    ms.defining = 0;
    ms.collect = nullptr;
    result = mlWrite(ed, ML_ERROR, "[Missing !emacro termination]");
  }
  if (result <= 0) {
    ms.defining = 0;
    ms.collect = nullptr;
    // After "!return 0" no line is marked as failed, so this body adds nothing to the trace.
    if (failed) {
      ms.lastErrorLine = lineNumber(head, failed);
      ms.lastErrorText.assign(lineText(failed));
      noteFailure(ed, name, ms.lastErrorLine, ms.lastErrorText, lineErrors);
    }
    if ((ms.debug & 0x01) && failed && !anyForce(ms))
      mlWrite(ed, 0, "[%s:: %s executing %s, line %d]", ms.lastErrorText.c_str(), "Error", std::string(name).c_str(),
              ms.lastErrorLine);
  }
  if (result > 0) ms.failure.pending = false;
  --ed.exec.macroRunning;
  // The calling line is a command line, whatever the body's last directive was.
  ms.action = LineAction::None;
  ms.call = call.caller;
  ms.line = std::move(savedLine);
  ms.pos = savedPos;
  ms.tokens = std::move(savedTokens);
  ms.tokenHint = savedHint;
  ms.skipLevel = savedSkip;
  ms.argFromLine = savedSource;
  ed.exec.status = result > 0 ? 1 : 0;
  return result;
}

int runMacroBody(Editor& ed, CommandEntry& macro, int f, int n) {
  if (!macro.body) return 0;
  // Kept by body, so lines split in one run serve later runs of the macro too; runBody receives
  // its own shared hold on them.
  std::shared_ptr<BodyTokens>& tokens = ed.macro.bodyTokens[macro.body];
  if (!tokens) tokens = std::make_shared<BodyTokens>(true);
  return runBody(ed, macro.body, commandList(macro), macro.name, f, n, tokens);
}

int loadMacroFile(Editor& ed, CommandEntry& macro) {
  // A macro with no file recorded is looked for under its own name.
  std::string file = macro.file.empty() ? macro.name : macro.file;
  return runMacroFile(ed, file, 0, 1, true) > 0 ? 1 : 0;
}

const std::string* commandVariable(Editor& ed, int id, std::string_view name) {
  CommandEntry* e = ed.commands.byId(id);
  return e ? findUserVariable(e->variables, name) : nullptr;
}

// Reads as much of the text as forms a number and ignores the rest: " -0x10z" gives -16, "010" is
// octal and gives 8, "12ab" gives 12, and text without digits gives 0. Values outside 32 bits stop
// at the nearest limit.
long parseMacroInt(std::string_view text) {
  size_t i = 0;
  bool neg = false;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                             text[i] == '\v' || text[i] == '\f'))
    ++i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) neg = text[i++] == '-';
  int base = 10;
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  } else if (i < text.size() && text[i] == '0') {
    base = 8;
  }
  long long v = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    int d = c >= '0' && c <= '9'   ? c - '0'
            : c >= 'a' && c <= 'f' ? c - 'a' + 10
            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                   : 99;
    if (d >= base) break;
    v = v * base + d;
    // Holding the value at 2147483648 keeps any number of digits from overflowing, while a minus
    // sign can still reach the lowest 32-bit value.
    if (v > static_cast<long long>(INT32_MAX) + 1) v = static_cast<long long>(INT32_MAX) + 1;
  }
  if (neg) v = -v;
  if (v > INT32_MAX) v = INT32_MAX;
  if (v < INT32_MIN) v = INT32_MIN;
  return static_cast<long>(v);
}

int runMacroText(Editor& ed, std::string_view text, std::string_view name) {
  Line* head = lineAllocHead();
  if (!head) return 0;
  head->flags = 0;
  size_t p = 0;
  // Each '\n' ends a line: "a\n\nb" gives three lines, while "a\n" gives one, with no empty line
  // after it.
  while (p < text.size()) {
    size_t e = text.find('\n', p);
    if (e == std::string_view::npos) e = text.size();
    appendLine(head, text.substr(p, e - p));
    p = e + 1;
  }
  VariableNode* vars = nullptr;
  uint32_t count = 0;
  int r = runBody(ed, head, VariableList{&vars, &count}, name, 0, 1);
  freeVariableList(ed, VariableList{&vars, &count});
  freeRing(head);
  return r;
}

int runCommand(Editor& ed, int id, int f, int n) { return executeCommand(ed, id, f, n); }

int runHook(Editor& ed, Buffer& bp, int id, int f, int n) {
  Window* wp = ed.curWindow();
  Buffer* cur = ed.curBuffer();
  if (!wp || cur == &bp) {
    // The anchor marks the dot before the hook runs, so the place can be found again after the
    // hook has moved the dot or edited the text.
    bool anchored = wp && setAnchor(ed, bp, kAnchorHookPos, wp->dotLine, wp->dotOffset, true) > 0;
    int r = runCommand(ed, id, f, n);
    // A hook may delete the buffer it runs on.
    if (!bufferExists(ed, &bp)) return r;
    for (Anchor* a = bp.anchors; anchored && a; a = a->next) {
      if (a->id != kAnchorHookPos) continue;
      // The anchor followed the text; the dot returns to it.
      int32_t no = 0;
      // The line number is counted again, as the hook may have added or removed lines above.
      for (Line* lp = bp.head->next; lp != a->line && lp != bp.head; lp = lp->next) ++no;
      if (wp->buffer == &bp) wp->setDot(a->line, no, static_cast<int>(std::min<uint32_t>(a->offset, a->line->length)));
      break;
    }
    if (anchored) removeAnchor(bp, kAnchorHookPos);
    return r;
  }
  // The loan is a local, so it ends only after the command has returned.
  WindowLoan loan(ed, bp);
  return runCommand(ed, id, f, n);
}

// The text travels through ed.macro.result, cut to its first 1023 bytes. What the hook leaves
// there replaces text only when the hook succeeds; after a failure text is unchanged.
int runResultHook(Editor& ed, Buffer& bp, int id, int f, int n, std::string& text) {
  ed.macro.result.assign(text.substr(0, 1023));
  int r = runHook(ed, bp, id, f, n);
  if (r > 0) text = ed.macro.result;
  return r;
}

}  // namespace jo
