// The message-line line editor: keys act through the message-line and global
// bindings, with history browsing and completion.
#include "input/prompt.hh"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "core/commands.hh"
#include "core/editor.hh"
#include "core/loop.hh"
#include "core/secret_bytes.hh"
#include "display/display_state.hh"
#include "display/message_line.hh"
#include "display/screen_update.hh"
#include "display/windows.hh"
#include "input/bindings.hh"
#include "input/completion.hh"
#include "input/history.hh"
#include "input/input_state.hh"
#include "input/key_names.hh"
#include "input/key_queue.hh"
#include "input/key_reader.hh"
#include "text/buffer_list.hh"
#include "text/kill_ring.hh"
#include "text/line_edit.hh"
#include "text/splice.hh"
#include "text/text_state.hh"

namespace jo {
namespace {

// Asks the user for a line of text or a single key on the message line. ml_input keeps its state
// in a Prompt and loops: draw, read one key, turn it into a command through the bindings, and
// change the answer or the cursor. Leaving the loop, it closes the completion list and puts back
// the reading state before it reports an abort or stores the answer in the history. ml_get_answer
// and ml_yes_no need no Prompt: they read single keys until one is acceptable.
bool wordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0xc0; }

// A control character takes two columns: 0x09 shows as ^I, because 0x09 ^ 0x40 is 'I'. Screen
// columns must therefore be measured on this text and not on the answer itself.
std::string visible(std::string_view s, bool secret) {
  std::string out;
  for (unsigned char c : s) {
    if (secret) out += '*';
    else if (c < 0x20) out += '^', out += static_cast<char>(c ^ 0x40);
    else out += static_cast<char>(c);
  }
  return out;
}

// An empty prefix matches everything. The bytes are held as unsigned char because tolower is
// undefined for negative values.
bool startsWith(std::string_view s, std::string_view p, bool noCase) {
  if (s.size() < p.size()) return false;
  for (size_t i = 0; i < p.size(); ++i) {
    unsigned char a = s[i], b = p[i];
    if (noCase ? std::tolower(a) != std::tolower(b) : a != b) return false;
  }
  return true;
}

// The state of one ml_input call. cur, mark and yankStart are byte offsets into ans, and cur stays
// between 0 and ans.size().
struct Prompt {
  Prompt(Editor& e, std::string_view t, unsigned f, int m, const std::vector<std::string>* l)
      : ed(e), text(t), flags(f), maxLen(m), list(l) {
    // A secret answer is never moved while typed, so no copy of it is left
    // behind in freed memory; it is wiped when the prompt ends.
    if (secret()) ans.reserve(static_cast<size_t>(maxLen));
  }
  ~Prompt() {
    // The whole capacity is wiped, not just the size, since deleted characters can remain past the
    // end of the string.
    if (secret()) wipeBytes(ans.data(), ans.capacity());
  }
  Editor& ed;
  // A view: the caller's prompt text must outlive this object.
  std::string_view text;
  unsigned flags;
  int maxLen;
  const std::vector<std::string>* list;
  std::string ans;
  int cur = 0;
  int mark = -1;
  std::string status;
  std::string defaultValue;
  bool hasDefault = false;
  int histIndex = -1;  // -1 the typed answer, 0.. entries, size: empty
  std::string typed;
  // Starts as one NUL byte so that an empty answer does not count as already completed: the first
  // completion key tries to extend it, and only the second lists the matches.
  std::string lastCompleted = std::string(1, '\0');
  // The matches of the last complete() that found some; nextCandidate steps through them even
  // after the answer was edited.
  std::vector<std::string> lastMatches;
  int candidateIndex = -1;
  bool lastWasYank = false;
  int yankStart = 0, yankDepth = 0;  // the text a reyank replaces
  Window* completeWindow = nullptr;
  // What the list window showed before, to be put back by closeCompletions; null when the pop-up
  // made a new window.
  Buffer* completeFormer = nullptr;
  bool completeCreated = false;
  Window* homeWindow = nullptr;
  bool bellShown = false;  // quiet mode's "[BELL]" stays up until the next key

  bool secret() const { return flags & MLI_SECRET; }

  // Rings through the bell rules; in quiet mode the tag goes on the prompt line.
  void ring() {
    mlRing(ed, false);
    // Remembered here because show() redraws the line and must then put the tag back.
    bellShown = ed.display.bellShown;
  }

  // Keys can resize the screen away from a window the prompt remembers.
  bool alive(const Window* w) const {
    // Compares addresses only and never reads through w, which may point to a window that no
    // longer exists.
    for (Window* x = ed.curFrame->windows; x; x = x->next)
      if (x == w) return true;
    return false;
  }

  // With a default of foo, "Find" becomes "Find (default [foo]): "; once browse() clears
  // hasDefault it is "Find: " again.
  std::string head() const {
    if (hasDefault) return std::string(text) + " (default [" + defaultValue + "]): ";
    // A prompt that is a colon already (execute-line's) gets no second one.
    if (!text.empty() && text.back() == ':') return std::string(text) + " ";
    return std::string(text) + ": ";
  }

  // Edited in a dialog's entry field: the field shows the answer, the
  // message line the question.
  bool inEntry = false;
  void publishEntry() {
    EntryEdit& e = ed.input.entry;
    e.active = true;
    e.shown = visible(ans, flags & MLI_SECRET);
    // The cursor is counted in shown columns: behind "a" and a tab it is 3, not 2.
    e.cursor = static_cast<int>(visible(std::string_view(ans).substr(0, cur), flags & MLI_SECRET).size());
    mlShowPrompt(ed, head(), static_cast<int>(head().size()));
    // Done after mlShowPrompt, as the cursor belongs in the entry field here and not on the
    // message line.
    ed.display.mlFlags &= static_cast<uint8_t>(~MLF_CURSOR);
  }

  // Draws question, answer and status on one line, scrolled sideways when the cursor would reach
  // the last column. With width 80 and the cursor at 100, half is 40 and shift is (100 - 20) / 40
  // * 40 = 80, so the cursor appears in column 20.
  void show() {
    const int width = ed.curFrame ? ed.curFrame->width : 80;
    std::string h = head();
    std::string body = visible(ans, flags & MLI_SECRET);
    int cursorCol = static_cast<int>(h.size() + visible(std::string_view(ans).substr(0, cur), flags & MLI_SECRET).size());
    std::string line = h + body + status;
    int shift = 0;
    if (cursorCol >= width - 1) {
      int half = std::max(width / 2, 1);
      // Jump by half widths so the cursor lands about a quarter in.
      shift = ((cursorCol - width / 4) / half) * half;
      if (shift <= 0) shift = half;
    }
    // The '$' stands in for the character at index shift, so the column is still cursorCol -
    // shift. The min keeps the start inside the line, because substr throws beyond its end.
    std::string shown = shift ? "$" + line.substr(std::min<size_t>(shift + 1, line.size())) : line;
    if (static_cast<int>(shown.size()) > width) {
      shown.resize(width);
      shown[width - 1] = '$';
    }
    mlShowPrompt(ed, shown, cursorCol - shift);
    if (bellShown) {
      ed.display.bellShown = true;
      mlShowTag(ed, kBellTag);
      placeCursor(ed);
    }
    ed.platform.flush();
  }

  // Holds the answer to maxLen - 1 bytes: with maxLen 80 the 80th character rings and the rest of
  // count is dropped. Case folding happens here, so typed, yanked and quoted characters all get
  // it.
  void insert(char c, int count = 1) {
    for (int i = 0; i < count; ++i) {
      if (static_cast<int>(ans.size()) >= maxLen - 1) {
        ring();
        return;
      }
      if ((flags & MLI_UPPER) && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      if ((flags & MLI_LOWER) && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      ans.insert(ans.begin() + cur, c);
      ++cur;
    }
  }

  void insertText(std::string_view s) {
    for (char c : s) insert(c);
  }

  // Pasted text goes in as it is: no case folding, no completion on blanks.
  void insertPasted(std::string_view s) {
    // A history entry or a completion is not cut to maxLen, so the room can come out negative; it
    // is raised to 0 before the cast would turn it into a huge number.
    size_t room = static_cast<size_t>(std::max(maxLen - 1 - static_cast<int>(ans.size()), 0));
    ans.insert(static_cast<size_t>(cur), s.substr(0, room));
    cur += static_cast<int>(std::min(room, s.size()));
    if (s.size() > room) ring();
  }

  // Skips separators, then the word, and stops just behind it: in "ab  cd" 0 leads to 2, and 2
  // leads to 6.
  int wordForward(int at) const {
    int n = static_cast<int>(ans.size());
    while (at < n && !wordChar(ans[at])) ++at;
    while (at < n && wordChar(ans[at])) ++at;
    return at;
  }
  // The mirror of wordForward, stopping on the first character of a word: in "ab  cd" 6 leads to
  // 4, and 4 leads to 0.
  int wordBackward(int at) const {
    while (at > 0 && !wordChar(ans[at - 1])) --at;
    while (at > 0 && wordChar(ans[at - 1])) --at;
    return at;
  }

  // Kills the text between two offsets given in either order, or only copies it when keep is set.
  // Callers pass cur as one end, so the lower end lies within the answer; the upper one may be a
  // mark left beyond the end by deletions and is pulled back.
  void cut(int from, int to, bool keep) {
    if (from > to) std::swap(from, to);
    from = std::max(from, 0);
    to = std::min<int>(to, static_cast<int>(ans.size()));
    // A secret answer never reaches the kill ring.
    if (!secret()) {
      startKill(ed);
      // There may be no block to fill; the text is then erased without being kept.
      if (std::string* block = killBlock(ed)) *block = ans.substr(from, to - from);
    }
    if (!keep) {
      ans.erase(from, to - from);
      cur = from;
    }
  }

  // how is 0 to capitalize, 1 for upper and 2 for lower case. The cursor ends behind the last word
  // changed: "foo bar" from 0 with count 2 and how 0 gives "Foo Bar" and cursor 7. Running out of
  // words is no error.
  void caseWords(int count, int how) {
    for (int k = 0; k < count; ++k) {
      int n = static_cast<int>(ans.size());
      while (cur < n && !wordChar(ans[cur])) ++cur;
      bool first = true;
      while (cur < n && wordChar(ans[cur])) {
        unsigned char c = ans[cur];
        ans[cur] = static_cast<char>(how == 0 ? (first ? std::toupper(c) : std::tolower(c))
                                              : how == 1 ? std::toupper(c) : std::tolower(c));
        first = false;
        ++cur;
      }
    }
  }

  // Steps round a ring made of the typed answer, the history entries and an empty answer. With 3
  // entries there are 5 states: going by +1 passes typed, entries 0 to 2, empty, then typed again,
  // while -1 from the typed answer reaches the empty one first.
  void browse(int dir) {
    if (flags & (MLI_NO_HISTORY | MLI_SECRET)) {
      ring();
      return;
    }
    const auto& h = historyList(ed, historyKindOf(flags));
    const int size = static_cast<int>(h.size());
    // Saved only on leaving the typed answer. Changes made to a recalled entry are lost at the
    // next step, since ans is overwritten.
    if (histIndex == -1) typed = ans;
    int states = size + 2;  // typed, entries, empty
    int pos = histIndex + 1;  // 0 typed, 1.. entries, size+1 empty
    pos = ((pos + dir) % states + states) % states;
    histIndex = pos - 1;
    if (histIndex == -1) ans = typed;
    else if (histIndex == size) {
      ans.clear();
      // The empty state means an empty answer, so the default must not fill it in when the prompt
      // ends.
      hasDefault = false;
    } else {
      ans = h[histIndex];
    }
    cur = static_cast<int>(ans.size());
  }

  // Writes the matches in two columns to the *complete* buffer and shows it, noting how to undo
  // the window change later.
  void listCompletions(const std::vector<std::string>& ms) {
    Buffer* bp = findBuffer(ed, "*complete*", BFND_CREATE);
    if (!bp) {
      status = " [Failed to create]";
      ring();
      return;
    }
    std::string listed;
    Window* cw = ed.curWindow();
    int winWidth = cw ? cw->width : 80;
    // The second column starts at half the window, 40 for a width of 80, but at 75 in windows
    // wider than 151.
    int col = winWidth > 151 ? 75 : std::max(winWidth / 2, 1);
    std::vector<std::string> order;
    bool ignoring = !ed.display.fileIgnore.empty() && (flags & MLI_FILE);
    for (const std::string& m : ms)
      if (!ignoring || !fileIgnored(ed, m)) order.push_back(m);
    // When every match is an ignored file, all are listed rather than none.
    if (order.empty()) order = ms;
    // File candidates are listed by their entry names: the directory typed
    // so far is on the input line already.
    if (flags & MLI_FILE) {
      const size_t slash = ans.rfind('/');
      // With "src/ma" typed the slash is at 3, so 4 characters go and "src/main.cc" is listed as
      // "main.cc".
      if (slash != std::string::npos)
        for (std::string& m : order) m.erase(0, std::min(slash + 1, m.size()));
    }
    std::string line;
    // line holds a left-hand name waiting for its partner. A name of col characters or more gets a
    // line of its own, after the waiting one is written out.
    for (size_t i = 0; i < order.size(); ++i) {
      const std::string& m = order[i];
      if (line.empty()) {
        line = m;
        if (static_cast<int>(m.size()) >= col) {
          listed += line + "\n";
          line.clear();
        }
        continue;
      }
      if (static_cast<int>(m.size()) < col) {
        // The subtraction is unsigned but cannot wrap, because only a name shorter than col is
        // left waiting in line.
        line.append(col - line.size(), ' ');
        line += m;
        listed += line + "\n";
        line.clear();
      } else {
        listed += line + "\n";
        listed += m + "\n";
        line.clear();
      }
    }
    if (!line.empty()) listed += line + "\n";
    setBufferText(ed, *bp, listed);
    bp->modes.set(Mode::View);
    bp->modes.clear(Mode::Edit);
    // Counted before the pop-up, as a higher count afterwards is how a newly made window is told
    // from a reused one.
    int before = ed.curFrame->view.windowCount;
    Window* shownIn = nullptr;
    for (Window* w = ed.curFrame->windows; w; w = w->next)
      if (w->buffer == bp) shownIn = w;
    if (completeWindow && !alive(completeWindow)) completeWindow = nullptr;
    // Later listings in the same prompt reuse the window, so completeCreated and completeFormer
    // keep describing the screen as it was before the first one.
    if (!completeWindow) {
      Buffer* former = nullptr;
      if (!shownIn) {
        Window* next = cw && cw->next ? cw->next : ed.curFrame->windows;
        // Read before the pop-up, which may replace this window's buffer. It is null when there is
        // no other window.
        former = next != cw ? next->buffer : nullptr;
      }
      Window* w = popupWindowFor(ed, *bp, 0);
      if (!w) {
        status = " [Failed to create]";
        ring();
        return;
      }
      completeWindow = w;
      completeCreated = ed.curFrame->view.windowCount > before;
      completeFormer = completeCreated ? nullptr : former;
    }
    Window* w = completeWindow;
    // scrollList may have paged the list, so a refilled one is shown from its top again.
    w->setDot(bp->firstLine(), 0, 0);
    w->markLine = nullptr;
    w->topLineNo = 0;
    w->updateFlags |= UPD_ALL;
    update_screen(ed, true);
  }

  // The first press extends the answer as far as all matches agree; a press that finds it
  // unchanged since then lists them. With find-file and find-tag, "fi" becomes "find-", and the
  // next press opens the list.
  void complete(KeyCode trigger) {
    bool hasList = false;
    std::vector<std::string> cands = completionCandidates(ed, flags, ans, list, hasList);
    if (!hasList) {
      status = " [No expansion]";
      ring();
      return;
    }
    const bool noCase = flags & MLI_NO_CASE;
    std::vector<std::string> ms;
    for (const std::string& c : cands)
      if (startsWith(c, ans, noCase)) ms.push_back(c);
    if (ms.empty()) {
      status = " [No match]";
      ring();
      return;
    }
    lastMatches = ms;
    candidateIndex = -1;
    if (ans != lastCompleted) {
      // A blank, or other plain trigger key, is typed as itself when some match goes on with that
      // very character.
      if (trigger.isPlainChar()) {
        char c = static_cast<char>(trigger.v);
        for (const std::string& m : ms)
          if (m.size() > ans.size() && m[ans.size()] == c) {
            insert(c);
            return;
          }
      }
      std::vector<std::string> use = ms;
      if ((flags & MLI_FILE) && !ed.display.fileIgnore.empty()) {
        std::vector<std::string> kept;
        for (const std::string& m : ms)
          if (!fileIgnored(ed, m)) kept.push_back(m);
        // Ignored files give way only when exactly one other match remains: with main.o ignored,
        // main.cc is completed in full. Otherwise all matches shape the common prefix.
        if (kept.size() == 1) use = kept;
      }
      if (use.size() == 1) {
        ans = use[0];
      } else {
        // p starts as the first match and is cut back to what it shares with each of the others.
        std::string p = use[0];
        for (const std::string& m : use) {
          size_t k = 0;
          while (k < p.size() && k < m.size() &&
                 (noCase ? std::tolower(static_cast<unsigned char>(p[k])) == std::tolower(static_cast<unsigned char>(m[k]))
                         : p[k] == m[k]))
            ++k;
          p.resize(k);
        }
        // At equal length the user's own spelling stays, which can differ in case from the
        // matches.
        if (p.size() > ans.size()) ans = p;
      }
      cur = static_cast<int>(ans.size());
      // Set even if nothing was added, so that the next press goes on to the list.
      lastCompleted = ans;
      return;
    }
    if (ms.size() == 1) {
      status = " [Sole completion]";
      return;
    }
    listCompletions(ms);
  }

  void nextCandidate(int dir) {
    if (lastMatches.empty()) {
      ring();
      return;
    }
    int n = static_cast<int>(lastMatches.size());
    // Wraps both ways: of 3 matches, +1 from index 2 gives 0 and -1 from index 0 gives 2. The
    // added n is needed because % keeps the sign.
    candidateIndex = ((candidateIndex + dir) % n + n) % n;
    if (candidateIndex < 0) candidateIndex = 0;
    ans = lastMatches[candidateIndex];
    cur = static_cast<int>(ans.size());
  }

  // Undoes what listCompletions did to the screen: a window it made is deleted, a reused one gets
  // its former buffer back. Windows that vanished meanwhile are forgotten first.
  void closeCompletions() {
    Buffer* bp = findBuffer(ed, "*complete*", 0);
    if (completeWindow && !alive(completeWindow)) completeWindow = nullptr;
    if (homeWindow && !alive(homeWindow)) homeWindow = nullptr;
    if (completeWindow) {
      if (completeCreated) {
        Window* keep = homeWindow;
        // deleteWindow works on the current window, so the list window is made current first and
        // the home window afterwards.
        ed.curFrame->curWindow = completeWindow;
        ed.curFrame->curBuffer = completeWindow->buffer;
        cmd::deleteWindow(ed, 1, 0x02);
        if (keep) {
          ed.curFrame->curWindow = keep;
          ed.curFrame->curBuffer = keep->buffer;
        }
      } else if (completeFormer) {
        switchWindowBuffer(ed, *completeWindow, *completeFormer);
      }
    }
    // The list buffer is freed only when no window shows it. Unlinking through a pointer to the
    // link treats the head of the list like the other places.
    if (bp && bp->windowCount == 0) {
      for (Buffer** pp = &ed.buffers; *pp; pp = &(*pp)->next)
        if (*pp == bp) {
          *pp = bp->next;
          delete bp;
          break;
        }
    }
    if (homeWindow) homeWindow->updateFlags |= UPD_ALL;
  }

  // Scrolls the list window by one page.
  void scrollList(int dir) {
    if (completeWindow && !alive(completeWindow)) completeWindow = nullptr;
    if (!completeWindow) return;
    // The scroll commands act on the current window, so the list window takes that role for one
    // call and the saved one returns.
    Window* saved = ed.curFrame->curWindow;
    ed.curFrame->curWindow = completeWindow;
    ed.curFrame->curBuffer = completeWindow->buffer;
    if (dir > 0) cmd::scrollDown(ed, 0, 1);
    else cmd::scrollUp(ed, 0, 1);
    ed.curFrame->curWindow = saved;
    ed.curFrame->curBuffer = saved->buffer;
    update_screen(ed, true);
  }
};

// While the line editor reads, its bindings come first; a secret answer
// stays out of keyboard macros (recorded or played), so replaying one asks again.
class ReadingGuard {
 public:
  // Remembers the outer reading state, so a nested prompt does not end that of the prompt around
  // it. With the macro state at Stopped, get_key_recorded neither records the secret keys nor
  // takes them from a playing macro.
  ReadingGuard(Editor& ed, bool secret) : ed_(ed), wasReading_(ed.input.messageLineReading), macro_(ed.exec.kbdMacro) {
    ed.input.messageLineReading = true;
    if (secret && (macro_ == KbdMacroState::Recording || macro_ == KbdMacroState::Playing)) {
      ed.exec.kbdMacro = KbdMacroState::Stopped;
      paused_ = true;
    }
  }
  ~ReadingGuard() { restore(); }
  // Runs once: ml_input calls it early, and the destructor then does nothing.
  void restore() {
    if (done_) return;
    done_ = true;
    ed_.input.messageLineReading = wasReading_;
    // Put back only when paused here; otherwise a change during the prompt, such as playback
    // coming to its end, must stand.
    if (paused_) ed_.exec.kbdMacro = macro_;
  }

 private:
  Editor& ed_;
  bool wasReading_;
  KbdMacroState macro_;
  bool paused_ = false;
  bool done_ = false;
};

// The screen follows a resize while a one-key question waits.
void redrawUnderPrompt(Editor& ed) {
  ed.display.garbage = true;
  update_screen(ed, true);
}

// Keys that would only ring the bell unbound keep their usual meaning.
CommandId unboundKeyMeaning(KeyCode k) {
  if (k == key::kReturn) return CommandId::newline;
  if (k == key::kTab) return CommandId::tab;
  if (k == key::kBackspace) return CommandId::backwardDeleteChar;
  return CommandId::none;
}

// Decides whether blank and tab complete the answer or are handled as characters.
bool hasCompletion(unsigned flags) { return flags & (MLI_BUFFER | MLI_COMMAND | MLI_FILE | MLI_VARIABLE | MLI_LIST); }

}  // namespace

int ml_input(Editor& ed, std::string_view text, unsigned flags, std::string& answer, int maxLen) {
  // Defaults count from 1, so index 0 picks none.
  return ml_input(ed, text, flags, answer, maxLen, 0, nullptr);
}

// Returns 1 with an answer, 0 when it is empty, and what abortCommand gives on an abort, which
// leaves answer untouched. The incoming answer is read only with MLI_INITIAL.
int ml_input(Editor& ed, std::string_view text, unsigned flags, std::string& answer, int maxLen, int defaultIndex,
             const std::vector<std::string>* list, std::string_view defaultText) {
  // A secret answer is never kept: no history, no default from it.
  if (flags & MLI_SECRET) flags |= MLI_NO_HISTORY | MLI_NOT_KEPT;
  // At least 1, so that the maxLen - 1 used as a length below never goes negative.
  Prompt p(ed, text, flags, std::max(maxLen, 1), list);
  p.homeWindow = ed.curWindow();
  ReadingGuard reading(ed, flags & MLI_SECRET);
  const HistoryKind kind = historyKindOf(flags);
  const auto& hist = historyList(ed, kind);
  if (!(flags & MLI_NO_HISTORY) && defaultIndex >= 1 && defaultIndex <= static_cast<int>(hist.size())) {
    p.hasDefault = true;
    p.defaultValue = hist[defaultIndex - 1];
  }
  // A default text wins over the history entry chosen by index.
  if (!defaultText.empty() && !(flags & MLI_NO_HISTORY)) {
    p.hasDefault = true;
    p.defaultValue = std::string(defaultText);
  }
  if (flags & MLI_INITIAL) {
    p.ans = answer.substr(0, static_cast<size_t>(p.maxLen - 1));
    p.cur = static_cast<int>(p.ans.size());
  }
  // A dialog's entry field is taken by the first prompt its command asks.
  // A prompt asked inside it keeps to the message line and leaves it be.
  struct EntryGuard {
    EntryEdit& e;
    bool taken;
    EntryEdit saved;
    ~EntryGuard() {
      if (taken) e = saved;
    }
  } entry{ed.input.entry, ed.input.entry.wanted, ed.input.entry};
  if (entry.taken) {
    // Cleared in the saved copy too, or restoring it would offer the field to the next prompt.
    entry.saved.wanted = false;
    entry.e.wanted = false;
    entry.e.active = p.inEntry = true;
  }
  int result = 0;
  for (;;) {
    if (p.inEntry) {
      // Drawn even from a macro: the field is the dialog's, on the screen.
      p.publishEntry();
      update_screen(ed, true);
    } else {
      update_screen(ed, false);
      p.show();
    }
    // One command can use up several keys, for instance a prefix and the key after it. The
    // difference in taken() tells how many recent keys to wipe for a secret answer.
    const uint32_t takenBefore = ed.input.queue.taken();
    KeyCode k = read_command_key(ed);
    if (p.secret()) ed.input.queue.forgetNewestRecent(static_cast<int>(ed.input.queue.taken() - takenBefore));
    p.status.clear();
    p.bellShown = false;
    if (k == ed.prefixes.abort) {
      result = -2;
      break;
    }
    if (k == kPasteKey) {
      p.insertPasted(takePaste(ed));
      continue;
    }
    if (k == key::kRedraw) {
      // The terminal may have changed size: the screen follows it first.
      ed.display.garbage = true;
      update_screen(ed, true);
      continue;
    }
    const KeyBinding* b = lookupBinding(ed, k);
    int count = 1;
    if (b && bindingHasArg(b->arg)) count = bindingArg(b->arg);
    const CommandEntry* e = b ? ed.commands.byId(b->command) : nullptr;
    // A binding whose command is not in the table counts as unbound here.
    const CommandId c = e ? commandIdOf(e->id) : unboundKeyMeaning(k);
    // A reyank is valid only right after a yank or reyank, so the flag is cleared for this key and
    // set again only by those two.
    const bool wasYank = p.lastWasYank;
    p.lastWasYank = false;
    if (!e && c == CommandId::none) {
      if (k.isPlainChar()) {
        // Completion comes first: MLI_NO_SPACE refuses a blank only in prompts that have none.
        if (k.v == ' ' && hasCompletion(flags)) {
          p.complete(k);
        } else if (k.v == ' ' && (flags & MLI_NO_SPACE)) {
          p.ring();
        } else {
          p.insert(static_cast<char>(k.v));
        }
      } else {
        p.ring();
      }
      continue;
    }
    if (c == CommandId::abortCommand) {
      result = -2;
      break;
    }
    if (c == CommandId::newline) {
      result = 1;
      break;
    }
    const int len = static_cast<int>(p.ans.size());
    if (c == CommandId::backwardChar) p.cur = std::clamp(p.cur - count, 0, len);
    else if (c == CommandId::forwardChar) p.cur = std::clamp(p.cur + count, 0, len);
    else if (c == CommandId::beginningOfLine || c == CommandId::beginningOfBuffer) p.cur = 0;
    else if (c == CommandId::endOfLine || c == CommandId::endOfBuffer) p.cur = len;
    else if (c == CommandId::backwardWord) for (int i = 0; i < count; ++i) p.cur = p.wordBackward(p.cur);
    else if (c == CommandId::forwardWord) for (int i = 0; i < count; ++i) p.cur = p.wordForward(p.cur);
    else if (c == CommandId::backwardDeleteChar) {
      int from = std::max(p.cur - count, 0);
      p.ans.erase(from, p.cur - from);
      p.cur = from;
    } else if (c == CommandId::forwardDeleteChar) {
      p.ans.erase(p.cur, std::min(count, len - p.cur));
    } else if (c == CommandId::backwardKillWord) {
      int from = p.cur;
      // Finds the start without moving the cursor; cut then erases and sets cur.
      for (int i = 0; i < count; ++i) from = p.wordBackward(from);
      p.cut(from, p.cur, false);
    } else if (c == CommandId::forwardKillWord) {
      int to = p.cur;
      for (int i = 0; i < count; ++i) to = p.wordForward(to);
      p.cut(p.cur, to, false);
    } else if (c == CommandId::killLine) {
      p.cut(p.cur, count < 0 ? 0 : len, false);
    } else if (c == CommandId::setMark) {
      p.mark = p.cur;
    } else if (c == CommandId::exchangePointAndMark) {
      // Deletions may have left the mark beyond the end, so the new cursor is held to len.
      if (p.mark >= 0) std::swap(p.mark, p.cur), p.cur = std::min(p.cur, len);
    } else if (c == CommandId::killRegion || c == CommandId::copyRegion) {
      if (p.mark < 0) p.ring();
      else p.cut(p.mark, p.cur, c == CommandId::copyRegion);
    } else if (c == CommandId::yank || c == CommandId::reyank) {
      auto& kills = ed.text.killRing;
      // A yank takes the front of the kill ring, each reyank the next one in; with 3 kills depth 3
      // comes back to 0.
      int depth = c == CommandId::yank ? 0 : p.yankDepth + 1;
      if (kills.empty() || (c == CommandId::reyank && !wasYank)) {
        p.ring();
        continue;
      }
      if (c == CommandId::reyank) {
        // The cursor still stands at the end of the text just yanked, so this removes exactly that
        // text.
        p.ans.erase(p.yankStart, p.cur - p.yankStart);
        p.cur = p.yankStart;
      }
      auto it = kills.begin();
      std::advance(it, depth % static_cast<int>(kills.size()));
      p.yankStart = p.cur;
      p.yankDepth = depth % static_cast<int>(kills.size());
      for (const std::string& b : it->blocks) p.insertText(b);
      p.lastWasYank = true;
    } else if (c == CommandId::capitalizeWord) p.caseWords(count, 0);
    else if (c == CommandId::upperCaseWord) p.caseWords(count, 1);
    else if (c == CommandId::lowerCaseWord) p.caseWords(count, 2);
    else if (c == CommandId::transposeChars) {
      if (p.cur > 0 && p.cur < len) std::swap(p.ans[p.cur - 1], p.ans[p.cur]);
      else p.ring();
    } else if (c == CommandId::quoteChar) {
      const uint32_t quoteBefore = ed.input.queue.taken();
      // Read without prefix or binding handling, so that a key with a command of its own can be
      // entered as a character.
      KeyCode q = get_key_recorded(ed);
      if (p.secret()) ed.input.queue.forgetNewestRecent(static_cast<int>(ed.input.queue.taken() - quoteBefore));
      if (q.isPlainChar()) p.insert(static_cast<char>(q.v), count);
      else if (q == key::kReturn) p.insert('\r', count);
      else if (q == key::kTab) p.insert('\t', count);
      else p.ring();
    } else if (c == CommandId::insertFileName) {
      // A negative argument asks for the buffer's name instead of its file name.
      if (Buffer* bp = ed.curBuffer()) p.insertText(count < 0 ? bp->name : bp->fileName);
    } else if (c == CommandId::insertNewline) {
      if (Window* w = ed.curWindow()) p.insertText(std::string_view(w->dotLine->text(), w->dotLine->length));
    } else if (c == CommandId::backwardLine || c == CommandId::backwardParagraph) {
      p.browse(1);
    } else if (c == CommandId::forwardLine || c == CommandId::forwardParagraph) {
      p.browse(-1);
    } else if (c == CommandId::tab || c == CommandId::insertTab) {
      if (hasCompletion(flags)) p.complete(k);
      else p.insert('\t');
    } else if (c == CommandId::scrollNextWindowDown) {
      // These two commands step through the last matches here, while plain scrolling pages the
      // list window.
      p.nextCandidate(1);
    } else if (c == CommandId::scrollNextWindowUp) {
      p.nextCandidate(-1);
    } else if (c == CommandId::scrollDown) {
      p.scrollList(1);
    } else if (c == CommandId::scrollUp) {
      p.scrollList(-1);
    } else if (c == CommandId::recenter || c == CommandId::screenUpdate) {
      ed.display.garbage = true;
      update_screen(ed, true);
    } else if (c == CommandId::isearchForward || c == CommandId::isearchBackward || c == CommandId::searchForward ||
               c == CommandId::searchBackward) {
      if (flags & MLI_SEARCH_KEY) {
        // The search key ends the prompt like Return and is put back, so the caller can read it
        // and act on it.
        ungetKey(ed, k);
        result = 1;
        break;
      }
      p.ring();
    } else if (c == CommandId::voidCommand) {
    } else {
      p.ring();
    }
  }
  p.closeCompletions();
  mlEndPrompt(ed);
  // Done before abortCommand: left to the destructor, it could overwrite a macro state set there.
  reading.restore();
  if (result == -2) {
    mlErase(ed, ML_FORCE_ERASE);
    return abortCommand(ed, 1, 1);
  }
  // Filled in before the history is written, so an accepted default is stored like a typed answer.
  if (p.ans.empty() && p.hasDefault) p.ans = p.defaultValue;
  if (!(flags & (MLI_NO_HISTORY | MLI_NOT_KEPT)) && !p.ans.empty()) historyAdd(ed, kind, p.ans);
  answer = p.ans;
  update_screen(ed, false);
  return answer.empty() ? 0 : 1;
}

// Returns the character code, -1 on an abort, or -2 at once with flag 0x02. Flag 0x01 folds
// letters to lower case, 0x04 updates the screen first, 0x08 writes the question as literal text,
// 0x10 lets the abort key be an answer, and 0x20 takes word characters only.
int ml_get_answer(Editor& ed, std::string_view prompt, unsigned flags, std::string_view allowed,
                  std::string_view help) {
  if (flags & 0x02) return -2;
  if (flags & 0x04) update_screen(ed, true);
  bool showingHelp = false;
  auto show = [&] {
    std::string_view t = showingHelp ? help : prompt;
    if (flags & 0x08) mlWriteText(ed, ML_LITERAL, t);
    else mlShowPrompt(ed, t, static_cast<int>(t.size()));
    ed.platform.flush();
  };
  show();
  for (;;) {
    KeyCode k = get_key_recorded(ed);
    if (k == kPasteKey) {
      takePaste(ed);  // one key is the answer, not a paste
      continue;
    }
    if (k == key::kRedraw) {
      redrawUnderPrompt(ed);
      show();
      continue;
    }
    if (k == ed.prefixes.abort && !(flags & 0x10)) {
      mlEndPrompt(ed);
      mlErase(ed, ML_FORCE_ERASE);
      return -1;
    }
    int c = k.isPlainChar() ? k.v : -1;
    // Reached only with flag 0x10, where the abort key is answered as its low byte.
    if (c < 0 && k == ed.prefixes.abort) c = k.v & 0xff;
    if (c < 0) continue;
    // Folding precedes the test against allowed, which must therefore name letters in lower case.
    if ((flags & 0x01) && c >= 'A' && c <= 'Z') c += 32;
    // The help toggle gives way when '?' is itself an allowed answer.
    if (c == '?' && !help.empty() && allowed.find('?') == std::string_view::npos) {
      showingHelp = !showingHelp;
      show();
      continue;
    }
    if ((flags & 0x20) && !wordChar(static_cast<unsigned char>(c))) continue;
    if (!allowed.empty() && allowed.find(static_cast<char>(c)) == std::string_view::npos) continue;
    mlEndPrompt(ed);
    std::string echo(prompt);
    echo += static_cast<char>(c);
    mlWriteText(ed, ML_LITERAL, echo);
    return c;
  }
}

// Returns 1 for yes, 0 for no, and abortCommand's result on an abort. Other keys just ask again.
int ml_yes_no(Editor& ed, std::string_view prompt) {
  std::string text = std::string(prompt) + " (?/y/n) ? ";
  bool help = false;
  for (;;) {
    // 26 is the length of the help text, which puts the cursor right behind it.
    mlShowPrompt(ed, help ? "(Y)es, (N)o, (C-g)Abort ? " : text, static_cast<int>(help ? 26 : text.size()));
    ed.platform.flush();
    KeyCode k = get_key_recorded(ed);
    // The text is taken out so that it does not wait for a later prompt.
    if (k == kPasteKey) takePaste(ed);
    if (k == key::kRedraw) redrawUnderPrompt(ed);
    if (k == ed.prefixes.abort) {
      mlEndPrompt(ed);
      mlErase(ed, ML_FORCE_ERASE);
      return abortCommand(ed, 1, 1);
    }
    int c = k.isPlainChar() ? k.v : 0;
    if (c == 'Y') c = 'y';
    if (c == 'N') c = 'n';
    if (c == '?') {
      help = !help;
      continue;
    }
    if (c != 'y' && c != 'n') continue;
    mlEndPrompt(ed);
    mlWriteText(ed, ML_LITERAL, text + static_cast<char>(c));
    return c == 'y' ? 1 : 0;
  }
}

}  // namespace jo
