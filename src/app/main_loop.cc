// The main loop: read a command key, gather its numeric argument, run it.
#include <algorithm>
#include <new>

#include "core/editor.hh"
#include "core/loop.hh"
#include "core/out_of_memory.hh"
#include "display/display_state.hh"
#include "display/message_line.hh"
#include "display/screen_update.hh"
#include "edit/electric.hh"
#include "hilight/hilight_state.hh"
#include "input/bindings.hh"
#include "input/input_state.hh"
#include "input/key_names.hh"
#include "input/key_reader.hh"
#include "input/system_clipboard.hh"
#include "input/window_title.hh"
#include "macro/macro_exec.hh"
#include "text/line_edit.hh"
#include "text/overwrite_chars.hh"

namespace jo {
namespace {

// Reads one command key per step, gathers its numeric argument and runs what the key is bound to,
// or types it. mainLoop repeats a step and the clean-up after an abort until exitRequested is set;
// the step brings clipboard, title and screen up to date before it waits for a key, then hands key
// and argument to executeKey. That finds the command id, which executeCommand runs as a built-in
// function or a macro body. They share ed.exec, where thisFlag and lastFlag link one command to
// the next, so the order of resets and copies matters.
bool isDigit(KeyCode k) { return k.v >= '0' && k.v <= '9'; }

void showArgument(Editor& ed, int n) {
  mlWrite(ed, 0, "Arg: %d", n);
  updateScreen(ed, false);
}

// Reads digits after the first; n ends as the number with the sign applied.
KeyCode readDigits(Editor& ed, int& n, int sign) {
  // The first key that is no digit ends the number and goes back to the caller as the command key.
  // n grows without its sign: 1, 2, 5 with sign -1 shows -1, -12, -125, and n is negated once, on
  // the way out.
  for (;;) {
    showArgument(ed, n * sign);
    KeyCode k = read_command_key(ed);
    if (!isDigit(k)) {
      n *= sign;
      return k;
    }
    n = clampArgument(int64_t{n} * 10 + (k.v - '0'));
  }
}

void flagRegionWindows(Editor& ed) {
  Buffer* bp = ed.exec.region.buffer;
  forEachWindow(ed, [&](Window& w) {
    if (w.buffer == bp) w.updateFlags |= UPD_REGION;
  });
}

// Hides, drops or follows the region after a built-in command, by the command's flags and result.
// A failed command without kAlways can at most hide a region that is not kept. The early returns
// leave the windows unflagged; the last line flags them.
void updateRegionDisplay(Editor& ed, uint8_t flags, int result) {
  RegionDisplay& rd = ed.exec.region;
  if (result <= 0 && !(flags & cmdflag::kAlways)) {
    if ((rd.state & (REGION_SHOWN | REGION_KEPT)) == REGION_SHOWN) rd.state &= ~REGION_SHOWN;
    return;
  }
  if (flags & cmdflag::kChangesText) {
    rd.state = 0;
    rd.buffer = nullptr;
    return;
  }
  Window* cw = ed.curWindow();
  if (flags & cmdflag::kSetsRegion) {
    // Starts as moved, so that the last line flags the windows even when dot and mark equal the
    // stored ones. The buffer must be in place by then, since flagRegionWindows compares against
    // it.
    rd.buffer = ed.curBuffer();
    rd.state = REGION_SHOWN | REGION_MOVED;
  }
  // A defined region no longer follows dot and mark, so this returns before the comparisons below;
  // at most the region is hidden.
  if (rd.state & REGION_DEFINED) {
    if (!(rd.state & REGION_KEPT) && (flags & cmdflag::kEndsLooseRegion)) rd.state &= ~REGION_SHOWN;
    return;
  }
  if (!(rd.state & REGION_SHOWN)) return;
  if ((flags & cmdflag::kMovesMark) && (cw->markLineNo != rd.markLineNo || cw->markOffset != rd.markOffset)) {
    rd.state |= REGION_MOVED;
    rd.markLineNo = cw->markLineNo;
    rd.markOffset = cw->markOffset;
  }
  if ((flags & cmdflag::kMovesDot) && (cw->dotLineNo != rd.dotLineNo || cw->dotOffset != rd.dotOffset)) {
    rd.state |= REGION_MOVED;
    rd.dotLineNo = cw->dotLineNo;
    rd.dotOffset = cw->dotOffset;
  }
  if (flags & cmdflag::kInsertsRegion) {
    rd.state |= REGION_DEFINED;
    if (ed.exec.showRegion & 0x02) rd.state |= REGION_KEPT;
  }
  if (flags & cmdflag::kEndsRegion) rd.state &= ~REGION_SHOWN;
  if (rd.state & REGION_MOVED) flagRegionWindows(ed);
}

bool ignoredUnboundKey(KeyCode k) {
  uint16_t v = k.v & static_cast<uint16_t>(~KeyCode::kModifiers);
  for (int i = 0; i <= 3; ++i)
    if (v == key::mouseMove(i).v || v == key::mouseTime(i).v) return true;
  return false;
}

}  // namespace

int abortCommand(Editor& ed, int, int n) {
  if (ed.exec.kbdMacro == KbdMacroState::Recording) {
    ed.exec.kbdMacro = KbdMacroState::Stopped;
    forEachWindow(ed, [](Window& w) { w.updateFlags |= UPD_MODE; });
  }
  if (n != 0) return mlWrite(ed, ML_ABORT, "[Aborted]");
  return -1;
}

int needMark(Editor& ed) { return mlWrite(ed, ML_ABORT, "No mark set in this window"); }

int executeCommand(Editor& ed, int id, int f, int n) {
  CommandEntry* e = ed.commands.byId(id);
  if (!e) return 0;
  if (!e->isMacro()) {
    ed.exec.thisFlag = 0;
    int result;
    try {
      result = e->function(ed, f, n);
    } catch (const std::bad_alloc&) {
      // Out of memory ends the command, not the editor.
      result = reportOutOfMemory(ed);
    }
    // lastFlag stays as it was, so the commands before and after a transparent one still see each
    // other as neighbours, and the region is left alone.
    if (e->flags == cmdflag::kTransparent) {
      ed.exec.thisFlag = ed.exec.lastFlag;
    } else {
      ed.exec.lastFlag = ed.exec.thisFlag;
      if (ed.exec.showRegion) updateRegionDisplay(ed, e->flags, result);
    }
    return result;
  }
  if (!e->body || !(e->body->flags & MACRO_RUNNING)) {
    if (!e->body || (e->body->flags & MACRO_NOT_LOADED)) {
      loadMacroFile(ed, *e);
      if (!e->body || (e->body->flags & MACRO_NOT_LOADED))
        return mlWrite(ed, ML_ABORT, "[file-macro %s not defined]", e->name.c_str());
    }
  }
  // The macro may redefine itself while it runs, so the body that started is kept apart from
  // e->body. In a recursive call wasRunning is true, which leaves the flag and the freeing to the
  // outermost call.
  Line* body = e->body;
  bool wasRunning = body->flags & MACRO_RUNNING;
  body->flags |= MACRO_RUNNING;
  int result = runMacroBody(ed, *e, f, n);
  if (!wasRunning) {
    if (e->body == body) {
      body->flags &= static_cast<uint16_t>(~MACRO_RUNNING);
    } else if (auto it = std::find(e->oldBodies.begin(), e->oldBodies.end(), body); it != e->oldBodies.end()) {
      // Redefined while it ran: the old text goes now that it has returned.
      e->oldBodies.erase(it);
      // The body is a ring: the walk begins behind its header line, reads next before freeing a
      // line, and the header goes last.
      for (Line* lp = body->next; lp != body;) {
        Line* nx = lp->next;
        lineFree(lp);
        lp = nx;
      }
      lineFree(body);
    }
  }
  return result;
}

// Over mode in UTF-8 text: a typed character arrives as one key per byte.
// Its first byte takes the place of the whole character at the dot; the
// bytes after it go in behind it. False when this is no such case.
bool overwriteUtf8(Editor& ed, int c, int n, int& result) {
  Window* cw = ed.curWindow();
  if (cw->buffer->encoding != TextEncoding::Utf8 || n != 1) return false;
  // Bytes 0x80 to 0xbf continue a character whose first byte has been placed: typing 0xc3 0xa9
  // over "a" turns "a" into 0xc3, then 0xa9 is inserted behind it.
  if ((c & 0xc0) == 0x80) {
    result = insertChars(ed, 1, c, InsUndo::Typed);
    return true;
  }
  Line* lp = cw->dotLine;
  int at = cw->dotOffset;
  if (at >= lp->length || lp->at(at) == '\t') return false;
  int len = utf8SequenceLength(reinterpret_cast<const unsigned char*>(lp->text()) + at, lp->length - at);
  const char ch = static_cast<char>(c);
  overwriteChars(ed, *cw, at, {&ch, 1}, UPD_LINES | UPD_COLUMN);
  ++cw->dotOffset;
  // One byte was overwritten and the dot moved past it, so len - 1 bytes of the old character are
  // left at the dot: of a three-byte character, two are deleted.
  result = len > 1 ? (deleteText(ed, len - 1, DEL_UNDO) > 0 ? 1 : 0) : 1;
  return true;
}

int selfInsert(Editor& ed, int c, int n) {
  Window* cw = ed.curWindow();
  Buffer* bp = cw->buffer;
  if (int r = 0; bp->hasMode(Mode::Over) && overwriteUtf8(ed, c, n, r)) return r;
  if (bp->hasMode(Mode::Over)) {
    int tab = bp->tabWidth ? bp->tabWidth : 8;
    int kept = 0;
    while (n > 0 && cw->dotOffset < cw->dotLine->length) {
      Line* lp = cw->dotLine;
      // With tab width 8 and the dot at column 2, room is 5: three characters are all kept and go
      // in before the tab. Of six, five are kept and one replaces the tab; the kept five go in
      // after it, which does not show because the copies are alike.
      if (lp->at(cw->dotOffset) == '\t') {
        // The tab stays until the character that would reach its stop.
        int col = displayColumn(ed, *cw, cw->dotOffset);
        int room = tab - col % tab - 1;
        int k = n < room ? n : room;
        kept += k;
        n -= k;
        if (n == 0) break;
      }
      const char ch = static_cast<char>(c);
      overwriteChars(ed, *cw, cw->dotOffset, {&ch, 1}, UPD_LINES | UPD_COLUMN);
      ++cw->dotOffset;
      --n;
    }
    n += kept;
  }
  if (n <= 0) return 1;
  return insertChars(ed, n, c, InsUndo::Typed);
}

int executeKey(Editor& ed, KeyCode key, int f, int n) {
  ExecState& ex = ed.exec;
  static constexpr uint16_t kModBits[] = {KeyCode::kShift, KeyCode::kControl, KeyCode::kAlt};
  for (uint16_t bit : kModBits) {
    // A bit that differs from the previous key's means that the modifier changed in between. Its
    // own binding runs before the key itself: the pick key when Shift is now set, the drop key
    // when it is gone.
    if ((ex.previousKeyCode.v ^ key.v) & bit) {
      KeyCode pseudo((key.v & bit) ? static_cast<uint16_t>(bit | key::kPick.v)
                                   : static_cast<uint16_t>(bit | key::kDrop.v));
      if (const KeyBinding* b = lookupBinding(ed, pseudo)) executeBinding(ed, pseudo, b->command, b->arg);
    }
  }
  ex.previousKeyCode = key;
  if (ex.kbdMacro != KbdMacroState::Playing) ++ex.commandCount;
  ex.lastKey = ex.thisKey;
  ex.lastCommand = ex.thisCommand;
  ex.thisKey = key;
  const KeyBinding* b = lookupBinding(ed, key);
  if (b && bindingHasArg(b->arg)) {
    f = 1;
    n *= bindingArg(b->arg);
  }
  ex.thisCommand = b ? b->command : -1;
  if (Buffer* bp = ed.curBuffer(); bp && bp->inputHook >= 0) {
    int r = executeCommand(ed, bp->inputHook, f, n);
    if (r > 0) return ex.status = 1;
    // Only a hook whose "status" variable reads 0 leaves the key to its binding.
    const std::string* status = commandVariable(ed, bp->inputHook, "status");
    if (!status || parseMacroInt(*status) != 0) return ex.status = 0;
  }
  if (b) {
    int r = executeCommand(ed, b->command, f, n) > 0 ? 1 : 0;
    ex.status = r;
    return r;
  }
  ex.region.state = 0;
  ex.region.buffer = nullptr;
  if (!key.isPlainChar() || key.v < 0x20) {
    ex.lastFlag = 0;
    ex.status = 0;
    if (ignoredUnboundKey(key)) return 1;
    return mlWrite(ed, ML_ABORT, "[Key not bound \"%s\"]", key_string(ed.prefixes, key).c_str());
  }
  if (n <= 0) {
    ex.lastFlag = 0;
    return ex.status = (n == 0 ? 1 : 0);
  }
  ex.thisFlag = 0;
  if (mustBeEditable(ed) <= 0) return ex.status = 0;
  Buffer* bp = ed.curBuffer();
  int c = key.v;
  // Tested before the character goes in, and strictly: with fillCol 72, a space typed at column 73
  // wraps first, one at column 72 does not. The character is typed whether or not the wrapping
  // worked.
  if (bp->hasMode(Mode::Wrap) && bp->fillCol != 0 &&
      (c == ' ' || ed.settings.fillEos.find(static_cast<char>(c)) != std::string::npos) &&
      displayColumn(ed, *ed.curWindow(), ed.curWindow()->dotOffset) > bp->fillCol)
    (void)executeIfBuilt(ed, CommandId::wrapWord, 0, 1);
  if (!selfInsert(ed, c, n)) return ex.status = 0;
  if constexpr (kHasHil) electricTyped(ed, c);
  if (bp->hasMode(Mode::Fence) && (c == ')' || c == ']' || c == '}')) {
    if (isBuilt(CommandId::gotoMatchingFence)) {
      Window* cw = ed.curWindow();
      --cw->dotOffset;
      // An electric indentation table rings the bell when nothing matches.
      const HilightTable* rules = ed.hilight.indentTables[bp->indent].get();
      executeCommand(ed, commandIndex(CommandId::gotoMatchingFence), 1,
                     bp->indent && rules && (rules->flags & 0x08) ? 3 : 2);
      ++cw->dotOffset;
    }
  }
  ex.lastFlag = ex.thisFlag;
  return ex.status = 1;
}

int executeBinding(Editor& ed, KeyCode pseudoKey, int id, uint32_t arg) {
  // Only the fields listed after the call are put back. Other changes the command makes to
  // ed.exec, such as to the region, kbdMacro or abortPending, outlive it; copying saved back whole
  // would undo them.
  ExecState saved = ed.exec;
  ed.exec.thisKey = pseudoKey;
  ed.exec.thisCommand = id;
  if (Buffer* bp = ed.curBuffer(); bp && bp->inputHook >= 0) executeCommand(ed, bp->inputHook, 0, 1);
  int f = 0, n = 1;
  if (bindingHasArg(arg)) {
    f = 1;
    n = bindingArg(arg);
  }
  int r = executeCommand(ed, id, f, n);
  ExecState& ex = ed.exec;
  ex.lastKey = saved.lastKey;
  ex.lastCommand = saved.lastCommand;
  ex.thisKey = saved.thisKey;
  ex.thisCommand = saved.thisCommand;
  ex.thisFlag = saved.thisFlag;
  ex.lastFlag = saved.lastFlag;
  ex.status = saved.status;
  return r;
}

namespace {

// What a command did to the kill ring and the current buffer reaches the
// terminal's clipboard and title.
void syncTerminal(Editor& ed) {
  sendKillToClipboard(ed);
  syncWindowTitle(ed);
}

void runStep(Editor& ed) {
  syncTerminal(ed);
  try {
    updateScreen(ed, false);
  } catch (const std::bad_alloc&) {
    // A key is read all the same, so that the user can free memory.
    reportOutOfMemory(ed);
  }
  if (ed.exec.kbdMacro == KbdMacroState::Stopped) ed.exec.kbdMacro = KbdMacroState::Idle;
  ed.input.kbdCommandStart = ed.input.kbdText.size();
  KeyCode k = read_command_key(ed);
  // A redraw (as after a resize) keeps the message it would otherwise wipe.
  if (ed.display.messageHoldsText && k != key::kRedraw) mlErase(ed, ML_NOTMACRO);
  int f = 0, n = 1;
  KeyCode plain = k.withoutPrefix();
  if (k.prefix() == 1 && (isDigit(plain) || plain.v == '-')) {
    f = 1;
    int sign = 1;
    if (plain.v == '-') {
      n = 0;
      sign = -1;
    } else {
      n = plain.v - '0';
    }
    k = readDigits(ed, n, sign);
  }
  if (k == ed.prefixes.universalArgument) {
    f = 1;
    n = 1;
    int sign = 1;
    for (;;) {
      // 0x15 once gives 4, twice 16, and a minus after that -16. The first other key ends the
      // loop; if it is a digit, the typed number replaces the product and keeps just the sign:
      // 0x15, -, 5 gives -5.
      if (k.v == 0x15) {
        n = clampArgument(int64_t{n} * 4);
      } else if (k.v == '-') {
        sign = -1;
        if (n > 0) n = -n;
      } else {
        break;
      }
      showArgument(ed, n);
      k = read_command_key(ed);
    }
    if (isDigit(k)) {
      n = k.v - '0';
      k = readDigits(ed, n, sign);
    }
  }
  if (f) mlErase(ed, 0);
  // The destructor lowers the depth again even when bad_alloc leaves the step, so the count stays
  // balanced.
  struct Nesting {
    int& depth;
    explicit Nesting(int& d) : depth(d) { ++depth; }
    ~Nesting() { --depth; }
  } nesting(ed.exec.nesting);
  executeKey(ed, k, f, n);
  syncTerminal(ed);
}

}  // namespace

void mainLoopStep(Editor& ed) {
  try {
    runStep(ed);
  } catch (const std::bad_alloc&) {
    // Out of memory between commands (reading a key, typing).
    reportOutOfMemory(ed);
  }
}

void afterStepAbort(Editor& ed) {
  if (!ed.exec.abortPending) return;
  // Keys typed ahead of the abort are dropped, so they do not run as commands.
  flushInput(ed);
  RegionDisplay& rd = ed.exec.region;
  if ((rd.state & (REGION_SHOWN | REGION_KEPT)) == REGION_SHOWN) rd.state &= ~REGION_SHOWN;
  ed.exec.abortPending = false;
}

void mainLoop(Editor& ed) {
  while (!ed.exitRequested) {
    mainLoopStep(ed);
    afterStepAbort(ed);
  }
}

}  // namespace jo
