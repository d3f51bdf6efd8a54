// Incremental search: the match follows each key typed and shows as the region.
#include <string>
#include <vector>

#include "core/argument_source.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "core/loop.hh"
#include "display/display_state.hh"
#include "display/message_line.hh"
#include "display/screen_update.hh"
#include "input/bindings.hh"
#include "input/history.hh"
#include "input/key_reader.hh"
#include "platform/platform.hh"
#include "search/buffer_search.hh"
#include "search/search_prompt.hh"
#include "search/search_state.hh"

namespace jo {

namespace {

// Runs an incremental search as one loop: show the prompt, read a key, look up its binding, then
// extend the text, repeat, undo a step or leave. The text, the status and the last match change
// together, and push saves them before append or repeat alters them, so that a delete can go back
// one step. search alone runs the matcher. The exits go through finish, which stores the search
// string, or through abort and tooLong, which do not; all of them clear the shown region.
constexpr int kLost = 0, kFound = 1, kIncomplete = 2, kRegexError = 3;
constexpr size_t kMaxString = 1023;
constexpr size_t kMaxSteps = 255;

// The state before one append or repeat. Only the length of the text is kept, since the text grows
// at its end alone and the older text is a prefix of the newer.
struct Step {
  size_t length;
  int status;
  MatchSpan match;
};

class Isearch {
 public:
  Isearch(Editor& ed, bool backward) : ed_(ed), backward_(backward) {
    Window* wp = ed.curWindow();
    Buffer* bp = wp->buffer;
    start_ = wp->dot();
    match_ = {start_, start_};
    magic_ = kHasMag && bp->hasMode(Mode::Magic);
    exact_ = bp->hasMode(Mode::Exact);
  }

  int run() {
    bool first = true;
    for (;;) {
      // search can't leave the loop itself when the matcher is interrupted; it sets aborted_,
      // which is acted on here before another key is read.
      if (aborted_) return abort();
      prompt(first && ed_.search.hasPattern);
      KeyCode k = read_command_key(ed_);
      const KeyBinding* b = lookupBinding(ed_, k);
      const bool unbound = !b || b->command < 0;
      const CommandId id = commandIdOf(unbound ? -1 : b->command);
      if (first) {
        first = false;
        if (id == CommandId::voidCommand) {
          // The key did nothing, so the next one still counts as the first and the default stays
          // on offer.
          first = true;
          continue;
        }
        if (isSearchKey(id)) {
          if (ed_.search.hasPattern) text_ = ed_.search.pattern;
          bool back = id == CommandId::isearchBackward || id == CommandId::searchBackward;
          backward_ = back;
          // No search has run yet, so match_ is the empty span at the starting dot and both of its
          // ends are the same place.
          researchFrom(backward_ ? match_.start : match_.end);
          continue;
        }
        if (id == CommandId::newline) {
          restoreRegion();
          mlErase(ed_, 0);
          return backward_ ? cmd::searchBackward(ed_, 0, 1) : cmd::searchForward(ed_, 0, 1);
        }
        // These keys, pressed first, switch to editing the whole string in an ordinary prompt; the
        // search then runs once, from the start, and ends.
        if (id == CommandId::forwardLine || id == CommandId::backwardLine || id == CommandId::forwardParagraph ||
            id == CommandId::backwardParagraph || id == CommandId::yank) {
          std::string edited;
          int r = fetchArgument(ed_, backward_ ? "b-isearch" : "f-isearch", kSearchPromptFlags | 0x800, edited, 1024,
                                ed_.search.hasPattern ? ed_.search.pattern : "");
          if (r < 0) return abort();
          if (r == 0) return finish(KeyCode(), 1);
          text_ = edited;
          researchFrom(start_);
          return finish(KeyCode(), 1);
        }
      }
      // Only unbound characters extend the text; a character that has a binding is handled as its
      // command below.
      if (unbound && k.isPlainChar() && k.v >= 0x20) {
        if (!append(std::string(1, static_cast<char>(k.v)))) return tooLong();
        continue;
      }
      // Without this an unbound mouse event would reach the last line of the loop and end the
      // search.
      if (unbound && (k.v & 0x800) && isMouseKey(k)) continue;
      if (id == CommandId::quoteChar) {
        KeyCode q = get_key_recorded(ed_);
        if (!append(std::string(1, static_cast<char>(q.low())))) return tooLong();
        continue;
      }
      if (id == CommandId::killRegion) {
        if (!append(wordAtDot())) return tooLong();
        continue;
      }
      if (id == CommandId::backwardDeleteChar) {
        // With no step left to undo, a delete ends the search with the dot back where it began.
        if (steps_.empty()) {
          Window* wp = ed_.curWindow();
          wp->setDot(start_.line, start_.lineNo, start_.offset);
          wp->updateFlags |= UPD_MOVE;
          return finish(KeyCode(), 1);
        }
        Step s = steps_.back();
        steps_.pop_back();
        text_.resize(s.length);
        status_ = s.status;
        match_ = s.match;
        if (status_ == kFound)
          showMatch(ed_, match_, backward_);
        else
          moveDot(start_);
        if (steps_.empty() && text_.empty()) moveDot(start_);
        continue;
      }
      if (isSearchKey(id)) {
        bool back = id == CommandId::isearchBackward || id == CommandId::searchBackward;
        repeat(back);
        continue;
      }
      if (id == CommandId::recenter) {
        ed_.display.garbage = true;
        continue;
      }
      if (id == CommandId::abortCommand) return abort();
      if (id == CommandId::newline) return finish(KeyCode(), 1);
      // Any other key ends the search and is then carried out as a command by finish.
      return finish(k, 1);
    }
  }

 private:
  static bool isSearchKey(CommandId id) {
    return id == CommandId::isearchForward || id == CommandId::isearchBackward || id == CommandId::searchForward ||
           id == CommandId::searchBackward;
  }
  static bool isMouseKey(KeyCode k) {
    uint16_t v = k.v & 0x0fff;
    return (v >= 0x82E && v <= 0x83E) || v == key::kPick.v || v == key::kDrop.v;
  }

  void prompt(bool withDefault) {
    std::string p = backward_ ? "b-isearch" : "f-isearch";
    if (withDefault && text_.empty() && steps_.empty()) {
      p += " (default [" + ed_.search.pattern + "]): ";
    } else {
      p += ": " + text_;
      // Indexed by status, so the order must follow kLost, kFound, kIncomplete, kRegexError.
      static const char* const kStatus[] = {" [LOST]", " [FOUND]", " [INCOMPLETE]", " [REGEX ERROR]"};
      if (!text_.empty()) p += kStatus[status_ & 3];
    }
    mlWriteText(ed_, ML_CURSOR, p);
    if (rang_) bell(ed_, 1);
    rang_ = false;
    updateScreen(ed_, true);
  }

  void moveDot(const Position& p) {
    Window* wp = ed_.curWindow();
    wp->setDot(p.line, p.lineNo, p.offset);
    wp->updateFlags |= UPD_MOVE;
  }

  void push() {
    // At 255 steps the oldest 128 go and 127 stay, to which the new one is added. Undo then
    // reaches back only to the oldest step kept.
    if (steps_.size() >= kMaxSteps) steps_.erase(steps_.begin(), steps_.begin() + (kMaxSteps - 127));
    steps_.push_back({text_.size(), status_, match_});
  }

  // Searches for text_ from p; sets the status and, when found, the match.
  void search(Position p) {
    SearchSpec spec{text_, nullptr, !exact_, backward_};
    if (magic_) {
      int err = compilePattern(regex_, text_, !exact_, searchEnv(ed_));
      if (err) {
        // Error codes up to kRegexOpenGroup count as a pattern still being typed. In both cases
        // match_ and the dot stay put, so the next key searches on from the last match.
        status_ = err <= kRegexOpenGroup ? kIncomplete : kRegexError;
        return;
      }
      spec.regex = &regex_;
    }
    MatchSpan m;
    int r = findMatch(ed_, spec, p, 0, m);
    if (r < 0) {
      aborted_ = true;
      status_ = kLost | 0x10;
      return;
    }
    if (r == 0) {
      status_ = kLost;
      return;
    }
    status_ = kFound;
    match_ = m;
    showMatch(ed_, m, backward_);
  }

  void researchFrom(Position p) {
    if (text_.empty()) return;
    search(p);
  }

  Buffer& buffer() { return *ed_.curWindow()->buffer; }

  // Moves n positions forward, the end of a line counting as one, and stops at the head line,
  // which ends the buffer.
  Position advanced(Position p, size_t n) {
    Buffer& bp = buffer();
    while (n-- > 0 && p.line != bp.head) {
      if (p.offset < p.line->length)
        ++p.offset;
      else
        p = {p.line->next, p.lineNo + 1, 0};
    }
    return p;
  }

  bool append(const std::string& more) {
    if (text_.size() + more.size() > kMaxString) return false;
    push();
    int last = status_;
    text_ += more;
    // Once lost, more text is added without searching; the status stays lost until a step is
    // undone or the search is repeated.
    if (last == kLost) return true;
    Position from = match_.start;
    // Lets the current match grow in place: with "ab" matched at offset 10 and "c" added, the
    // backward search starts at 13, where "abc" from 10 would end.
    if (backward_) from = advanced(match_.start, magic_ ? 1 : text_.size());
    search(from);
    return true;
  }

  void repeat(bool back) {
    if (status_ == kIncomplete || status_ == kRegexError) {
      rang_ = true;  // rung once the prompt is back, so quiet mode's tag stays on it
      return;
    }
    if (text_.empty()) {
      if (!ed_.search.hasPattern) return;
      text_ = ed_.search.pattern;
    }
    bool flipped = back != backward_;
    backward_ = back;
    push();
    Buffer& bp = buffer();
    Position from;
    // Repeating a lost search in the same direction wraps around, to the buffer's end going
    // backward or its first line going forward. Turning round instead starts from the last match.
    if (status_ == kLost && !flipped) {
      from = backward_ ? Position{bp.head, bp.lineCount, 0} : Position{bp.firstLine(), 0, 0};
    } else if (backward_) {
      from = match_.start;
    } else {
      from = match_.end;
      bool empty = match_.start.line == match_.end.line && match_.start.offset == match_.end.offset;
      // An empty match ends where it starts, so a forward search from there could find it again;
      // one position further avoids that.
      if (empty) from = advanced(from, 1);
    }
    search(from);
  }

  std::string wordAtDot() {
    Window* wp = ed_.curWindow();
    Line* lp = wp->dotLine;
    std::string out;
    if (lp == buffer().head) return out;
    int off = wp->dotOffset;
    // Off a word, the run of non-word characters up to the next word or the line's end is taken
    // instead.
    bool onWord = off < lp->length && isWordChar(ed_, lp->uat(off));
    while (off < lp->length && isWordChar(ed_, lp->uat(off)) == onWord) {
      char c = lp->at(off++);
      // In magic mode the copied characters must match themselves, so "a.b" style punctuation is
      // escaped: "." becomes "\.".
      if (magic_ && std::string_view("[.*+^$?\\").find(c) != std::string_view::npos) out += '\\';
      out += c;
    }
    return out;
  }

  void restoreRegion() {
    RegionDisplay& r = ed_.exec.region;
    if (r.state & REGION_SHOWN) {
      r.state = 0;
      Buffer* bp = &buffer();
      forEachWindow(ed_, [&](Window& w) {
        if (w.buffer == bp) w.updateFlags |= UPD_REGION;
      });
    }
  }

  int tooLong() {
    historyAdd(ed_, HistoryKind::Search, text_);
    mlWrite(ed_, ML_ERROR, "[Search string too long!]");
    restoreRegion();
    return 0;
  }

  int abort() {
    moveDot(start_);
    restoreRegion();
    mlErase(ed_, 0);
    return 0;
  }

  int finish(KeyCode k, int result) {
    // An empty text leaves the stored search string and the history as they were.
    if (!text_.empty()) {
      Buffer& bp = buffer();
      setSearchString(ed_, text_, bp.hasMode(Mode::Magic), !exact_, true);
      historyAdd(ed_, HistoryKind::Search, text_);
    }
    restoreRegion();
    mlErase(ed_, 0);
    // Run last, so that the command starts with the region and the message line already cleared,
    // and its result becomes the search's.
    if (k.valid()) return executeKey(ed_, k, 0, 1);
    return result;
  }

  Editor& ed_;
  bool backward_;
  bool rang_ = false;
  bool magic_ = false, exact_ = true;
  bool aborted_ = false;
  Position start_;
  // The last match found. A failed search leaves it alone, as the place to search on from.
  MatchSpan match_;
  // Starts as found because append does not search after a lost status.
  int status_ = kFound;
  std::string text_;
  std::vector<Step> steps_;
  RegexPattern regex_;
};

}  // namespace

int cmd::isearchForward(Editor& ed, int, int) { return Isearch(ed, false).run(); }
int cmd::isearchBackward(Editor& ed, int, int) { return Isearch(ed, true).run(); }

}  // namespace jo
