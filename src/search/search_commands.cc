// search-forward, search-backward, the hunts and search-buffer.
#include <string>
#include <vector>

#include "core/argument_source.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "core/message_writer.hh"
#include "search/buffer_search.hh"
#include "search/search_prompt.hh"
#include "search/search_state.hh"

namespace jo {

// Runs the interactive searches, the hunts and a search driven by flag letters, all sharing the
// pattern kept in ed.search. A search prompts first: enterSearchString stores the answer along
// with the buffer's modes, and only then does the search run. A hunt asks nothing and reuses the
// stored pattern, so a pattern must have been set before. The default offered at the prompt is the
// newest history entry, or the one before it while historyDefault is set.
std::string searchDefault(const Editor& ed) {
  // Right after a replacement the newest entry is that replacement.
  const std::vector<std::string>& h = historyList(ed, HistoryKind::Search);
  size_t i = ed.search.historyDefault ? 1 : 0;
  return i < h.size() ? h[i] : std::string();
}

int enterSearchString(Editor& ed, std::string_view prompt) {
  std::string answer;
  int r = fetchArgument(ed, prompt, kSearchPromptFlags, answer, 1024, searchDefault(ed));
  if (r < 0) return r;
  if (r == 0) return mlWrite(ed, ML_ERROR, "[No pattern set]");
  // Cleared only once an answer is in: searchDefault has just used it, and an aborted prompt
  // leaves it set for the next try.
  ed.search.historyDefault = 0;
  Buffer* bp = ed.curBuffer();
  if (setSearchString(ed, answer, bp->hasMode(Mode::Magic), !bp->hasMode(Mode::Exact), false)) return 0;
  return 1;
}

namespace {

int search(Editor& ed, int n, bool backward, std::string_view prompt) {
  int r = enterSearchString(ed, prompt);
  if (r <= 0) return r;
  return runSearch(ed, n, backward, false, false);
}

int hunt(Editor& ed, int n, bool backward) {
  if (!ed.search.hasPattern) return mlWrite(ed, ML_ERROR, "[No pattern set]");
  if (ed.search.magic) {
    // The compiled form may have been dropped since the string was entered, as set-char-mask does.
    if (int err = ensureSearchCompiled(ed, true))
      return mlWrite(ed, ML_ABORT, "[Regex Error: %s]", regexErrorText(err));
  }
  return runSearch(ed, n, backward, false, false);
}

}  // namespace

int cmd::searchForward(Editor& ed, int, int n) { return search(ed, n, false, "Search"); }
int cmd::searchBackward(Editor& ed, int, int n) { return search(ed, n, true, "Reverse search"); }
int cmd::huntForward(Editor& ed, int, int n) { return hunt(ed, n, false); }
int cmd::huntBackward(Editor& ed, int, int n) { return hunt(ed, n, true); }

int cmd::searchBuffer(Editor& ed, int, int n) {
  std::string letters, pattern;
  int r = fetchArgument(ed, "Search Flags", 0, letters, 20);
  if (r < 0) return r;
  r = fetchArgument(ed, "Search String", kSearchPromptFlags, pattern, 1024);
  if (r <= 0) return r;
  Buffer* bp = ed.curBuffer();
  int flags = (bp->hasMode(Mode::Magic) ? SRCH_REGEX : 0) | (bp->hasMode(Mode::Exact) ? SRCH_EXACT : 0);
  // Letters are applied in order on top of the buffer's modes, so of two opposing letters the last
  // wins: "eE" ends with exact off.
  for (char c : letters) {
    switch (c) {
      case 'b':
        flags |= SRCH_BACKWARD | SRCH_AT_START;
        break;
      case 'e':
        flags |= SRCH_EXACT;
        break;
      case 'E':
        flags &= ~SRCH_EXACT;
        break;
      case 'm':
        flags |= SRCH_REGEX;
        break;
      case 'M':
        flags &= ~SRCH_REGEX;
        break;
      default:
        break;
    }
  }
  ed.search.pattern = pattern;
  ed.search.hasPattern = true;
  int times = n >= 1 ? n : 1;
  // An n of 3 makes three passes with limit 0; an n of -5 makes one pass with limit 5.
  int limit = n >= 1 ? 0 : -n;
  for (int i = 0; i < times; ++i) {
    r = jo::searchBuffer(ed, ed.search.pattern, limit, flags, nullptr);
    if (r != 1) return r == 0 ? 0 : -1;
  }
  return 1;
}

}  // namespace jo
