// Keyboard macros: recording typed keys, playing them back as if typed again,
// naming the recording, and playing any escaped string the same way.
#include "core/argument_source.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "core/loop.hh"
#include "display/message_line.hh"
#include "display/screen_update.hh"
#include "display/windows.hh"
#include "input/input_state.hh"
#include "input/key_reader.hh"
#include "input/prompt.hh"
#include "macro/kbd_macro.hh"
#include "macro/macro_exec.hh"
#include "macro/variables.hh"

namespace jo {
namespace {

bool idle(const Editor& ed) {
  KbdMacroState s = ed.exec.kbdMacro;
  return s == KbdMacroState::Stopped || s == KbdMacroState::Idle;
}

void redrawModeLines(Editor& ed) {
  forEachWindow(ed, [](Window& w) { w.updateFlags |= UPD_MODE; });
}

// What playing touches, restored on every way out of execute-string so that
// a string played inside a playing or recording macro hands it back intact.
struct PlayScope {
  Editor& ed;
  KbdMacroState state;
  std::string text;
  size_t pos;
  int repeat;
  std::string line;
  size_t linePos;
  LineTokensRef tokens;
  bool argFromLine;
  int skipLevel;
  explicit PlayScope(Editor& e)
      : ed(e),
        state(e.exec.kbdMacro),
        text(std::move(e.input.playText)),
        pos(e.input.playPos),
        repeat(e.input.playRepeat),
        line(e.macro.line),
        linePos(e.macro.pos),
        tokens(e.macro.tokens),
        argFromLine(e.macro.argFromLine),
        skipLevel(e.macro.skipLevel) {}
  ~PlayScope() {
    ed.exec.kbdMacro = state;
    ed.input.playText = std::move(text);
    ed.input.playPos = pos;
    ed.input.playRepeat = repeat;
    ed.macro.line = std::move(line);
    ed.macro.pos = linePos;
    ed.macro.tokens = std::move(tokens);
    ed.macro.argFromLine = argFromLine;
    ed.macro.skipLevel = skipLevel;
  }
  PlayScope(const PlayScope&) = delete;
  PlayScope& operator=(const PlayScope&) = delete;
};

}  // namespace

int cmd::startKbdMacro(Editor& ed, int, int) {
  if (!idle(ed)) return jo::mlWrite(ed, ML_ERROR, "Macro already active");
  jo::mlWrite(ed, 0, "[Start macro]");
  ed.input.kbdText.clear();
  ed.exec.kbdMacro = KbdMacroState::Recording;
  redrawModeLines(ed);
  return 1;
}

int cmd::endKbdMacro(Editor& ed, int, int) {
  // Played back, this is the key that ended the recording.
  if (ed.exec.kbdMacro == KbdMacroState::Playing) return 1;
  if (ed.exec.kbdMacro != KbdMacroState::Recording) return jo::mlWrite(ed, ML_ERROR, "Macro not active");
  // The keys that ran this command are not part of the macro.
  InputState& in = ed.input;
  if (in.kbdCommandStart < in.kbdText.size()) in.kbdText.resize(in.kbdCommandStart);
  redrawModeLines(ed);
  jo::mlWrite(ed, 0, "[End macro]");
  ed.exec.kbdMacro = KbdMacroState::Stopped;
  return 1;
}

int cmd::executeKbdMacro(Editor& ed, int, int n) {
  if (!idle(ed)) return jo::mlWrite(ed, ML_ERROR, "Macro already active!");
  if (n <= 0) return 1;
  playKeys(ed, ed.input.kbdText, n);
  return 1;
}

int cmd::kbdMacroQuery(Editor& ed, int, int) {
  if (ed.exec.kbdMacro == KbdMacroState::Recording) return 1;
  if (ed.exec.kbdMacro != KbdMacroState::Playing) return jo::mlWrite(ed, ML_ERROR, "Not defining macro");
  updateScreen(ed, true);
  // The answer comes from the keyboard, not from the keys being played.
  ed.exec.kbdMacro = KbdMacroState::Stopped;
  int r = ml_yes_no(ed, "Continue macro");
  InputState& in = ed.input;
  if (r < 0) return jo::abortCommand(ed, 0, 1);
  ed.exec.kbdMacro = KbdMacroState::Playing;
  if (r > 0) return 1;
  if (--in.playRepeat > 0) {
    in.playPos = 0;
    return 1;
  }
  ed.exec.kbdMacro = KbdMacroState::Stopped;
  return 0;
}

int cmd::nameKbdMacro(Editor& ed, int, int) {
  if (!idle(ed)) return jo::mlWrite(ed, ML_ERROR, "Macro already active!");
  if (ed.input.kbdText.empty()) return jo::mlWrite(ed, ML_ERROR, "No macro defined!");
  std::string name;
  int r = fetchArgument(ed, "Macro name", 0, name, 128);
  if (r <= 0) return r;
  std::string body = "execute-string \"" + printableForm(ed.input.kbdText, true, true, true) + "\"";
  return defineMacroLines(ed, name, {body});
}

int playString(Editor& ed, std::string_view text, int n) {
  if (n <= 0 || text.empty()) return 1;
  PlayScope scope(ed);
  ed.macro.argFromLine = false;
  ed.macro.skipLevel = 0;
  playKeys(ed, text, n);
  while (keysToPlay(ed) && !ed.exitRequested) {
    mainLoopStep(ed);
    if (ed.exec.abortPending) return -1;
  }
  return 1;
}

int cmd::executeString(Editor& ed, int f, int n) {
  std::string text;
  int r = fetchArgument(ed, "Enter string", ARG_RAW, text, 1024);
  if (r <= 0) return r;
  return playString(ed, text, f ? n : 1);
}

}  // namespace jo
