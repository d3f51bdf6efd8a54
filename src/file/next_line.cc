// Next-line lists: the patterns a list buffer's lines are read with, and
// stepping to the place the next matching line names.
#include "core/commands.hh"
#include "core/editor.hh"
#include "display/message_line.hh"
#include "display/windows.hh"
#include "core/dot_motion.hh"
#include "file/file_names.hh"
#include "file/file_read.hh"
#include "input/prompt.hh"
#include "core/argument_source.hh"
#include "macro/system_variables.hh"
#include "macro/variables.hh"
#include "search/buffer_search.hh"
#include "search/regex_pattern.hh"
#include "text/buffer_list.hh"
#include "file/file_state.hh"

namespace jo {
namespace {

// Steps through a list buffer line by line and takes another window to the place a matching line
// names. addNextLine stores patterns in sets kept per buffer name in ed.files.nextLineSets;
// getNextLine picks one set, expands its patterns and scans down from the dot of the window
// showing the list. It leaves that dot on the match, so repeated calls walk down the list. A
// target found is also kept in the list buffer's variable next-file, which serves later lines that
// give a line number but no name.
constexpr size_t kMaxSets = 255, kMaxPatterns = 255, kMaxExpanded = 1023;

struct Expanded {
  std::string regex;
  int file = 0, line = 0, buffer = 0;  // group numbers, 0: none
};

// Groups opened so far: each "\(" not itself escaped.
int groupsIn(const std::string& s) {
  int n = 0;
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] != '\\') continue;
    if (s[i + 1] == '(') ++n;
    // Skipping the character after a backslash keeps an escaped backslash from opening a group:
    // two backslashes and "(" count as none.
    ++i;
  }
  return n;
}

// Replaces %f, %l and %b by groups and notes their numbers. With templates that hold no groups,
// "%f:%l" gives file = 1 and line = 2; a file template with one group of its own moves line to 3.
bool expand(Editor& ed, std::string_view pattern, Expanded& out) {
  std::string fileT = getSystemVariable(ed, findSystemVariable("file-template"));
  std::string lineT = getSystemVariable(ed, findSystemVariable("line-template"));
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '%' && i + 1 < pattern.size() &&
        (pattern[i + 1] == 'f' || pattern[i + 1] == 'l' || pattern[i + 1] == 'b')) {
      char k = pattern[++i];
      int group = groupsIn(out.regex) + 1;
      out.regex += "\\(" + (k == 'f' ? fileT : k == 'l' ? lineT : std::string(".*")) + "\\)";
      (k == 'f' ? out.file : k == 'l' ? out.line : out.buffer) = group;
      continue;
    }
    out.regex += c;
    // An escape is copied together with its next character, so the "%" in "\%f" does not start a
    // placeholder.
    if (c == '\\' && i + 1 < pattern.size()) out.regex += pattern[++i];
  }
  if (out.regex.size() > kMaxExpanded) {
    mlWrite(ed, ML_ERROR, "[Search string to long]");
    return false;
  }
  return true;
}

// The result points into the vector, so adding a set can leave it dangling.
NextLineSet* setFor(Editor& ed, const std::string& name) {
  for (auto& s : ed.files.nextLineSets)
    if (s.buffer == name) return &s;
  return nullptr;
}

int windowsShowing(Editor& ed, const Buffer* bp) {
  int n = 0;
  forEachWindow(ed, [&](Window& w) { n += w.buffer == bp; });
  return n;
}

// A window other than the current one: the next, or the other half of a split.
Window* otherWindow(Editor& ed) {
  Window* cw = ed.curWindow();
  if (!cw) return nullptr;
  if (cw->next) return cw->next;
  // The current window is the last of its frame, so the search wraps to the first; a lone window
  // is split instead.
  if (ed.curFrame->windows != cw) return ed.curFrame->windows;
  return splitVertically(ed, 0, 1);
}

// The list buffer in a window, made current.
Window* showList(Editor& ed, Buffer& bp) {
  Window* w = nullptr;
  for (Window* x = ed.curFrame->windows; x && !w; x = x->next)
    if (x->buffer == &bp) w = x;
  if (!w) {
    w = otherWindow(ed);
    if (!w) return nullptr;
    switchWindowBuffer(ed, *w, bp);
  }
  // getNextLine relies on this: otherWindow then starts from the list's window and does not pick
  // it for the target.
  make_current(ed, *w);
  return w;
}

// Empty for n = 0 (the pattern had no such placeholder) and for a group that took no part in the
// match.
std::string group(const RegexPattern& rp, const Line* lp, int n) {
  if (n <= 0 || n > rp.groups || rp.positions[n].first < 0) return {};
  return std::string(lp->text() + rp.positions[n].first, rp.positions[n].second - rp.positions[n].first);
}

}  // namespace

namespace cmd {

// The sign of n selects the action: 0 empties the named set, above 0 adds a pattern for lines that
// name a place, below 0 one for lines to skip.
int addNextLine(Editor& ed, int, int n) {
  std::string name;
  int r = fetchArgument(ed, "next name", MLI_BUFFER, name, 1024);
  if (r <= 0) return r;
  NextLineSet* set = setFor(ed, name);
  if (n == 0) {
    // The emptied set stays in the list, so getNextLine can still choose it and then reports that
    // it has no lines.
    if (set) set->patterns.clear();
    return 1;
  }
  std::string pattern;
  r = fetchArgument(ed, "next line", MLI_SEARCH, pattern, 1024);
  if (r <= 0) return r;
  if (!set) {
    if (ed.files.nextLineSets.size() >= kMaxSets) return mlWrite(ed, ML_ERROR, "[Too many next buffers]");
    ed.files.nextLineSets.push_back({name, {}});
    // Taken after push_back, which may have moved the sets.
    set = &ed.files.nextLineSets.back();
  }
  if (set->patterns.size() >= kMaxPatterns) return mlWrite(ed, ML_ERROR, "[Too many next lines]");
  set->patterns.push_back((n > 0 ? "1" : "0") + pattern);
  return 1;
}

int getNextLine(Editor& ed, int, int) {
  // The set: the current buffer's, else the one whose buffer most windows show.
  NextLineSet* chosen = nullptr;
  Buffer* bp = nullptr;
  int most = 0;
  for (auto& s : ed.files.nextLineSets) {
    Buffer* b = findBuffer(ed, s.buffer, 0);
    if (!b) continue;
    if (b == ed.curBuffer()) {
      chosen = &s;
      bp = b;
      break;
    }
    int k = windowsShowing(ed, b);
    // The first set whose buffer exists is taken even if no window shows it; after that a larger
    // count is needed, so ties keep the earlier set. Counts of 0, 2 and 2 choose the second.
    if (k > most || !chosen) {
      if (chosen && k <= most) continue;
      most = k;
      chosen = &s;
      bp = b;
    }
  }
  if (!chosen) return mlWrite(ed, ML_ERROR, "[No next buffer found]");
  if (chosen->patterns.empty()) return mlWrite(ed, ML_ERROR, "[No lines for next buffer %s]", chosen->buffer.c_str());
  std::vector<Expanded> pats(chosen->patterns.size());
  // Expanding before any window changes means an overlong pattern fails with the display as it
  // was.
  for (size_t i = 0; i < pats.size(); ++i)
    if (!expand(ed, std::string_view(chosen->patterns[i]).substr(1), pats[i])) return 0;
  Window* lw = showList(ed, *bp);
  if (!lw) return 0;
  Line* lp = lw->dotLine;
  int32_t no = lw->dotLineNo;
  if (lp == bp->head || (lp->next == bp->head && lw->dotOffset >= lp->length)) {
    // From the end of the list the scan starts over: the loop's first step goes from the head to
    // the first line and from -1 to number 0.
    lp = bp->head;
    no = -1;
  }
  RegexEnv env = searchEnv(ed);
  RegexPattern rp;
  for (lp = lp->next, ++no; lp != bp->head; lp = lp->next, ++no) {
    // Newest pattern first, so a skip pattern added later can hide lines that an earlier one would
    // accept.
    for (size_t i = pats.size(); i-- > 0;) {
      if (compilePattern(rp, pats[i].regex, false, env) != 0) return mlWrite(ed, ML_ERROR, "[Bad pattern]");
      if (matchPattern(rp, lp->text(), lp->length, 0, 0, 0, env) != 1) continue;
      // Leaves the pattern loop alone; the scan goes on with the next line.
      if (chosen->patterns[i][0] == '0') break;
      // Moved before the target is looked up, so if that fails the next call still goes on past
      // this line.
      lw->setDot(lp, no, 0);
      lw->updateFlags |= UPD_MOVE;
      std::string target;
      if (pats[i].file) {
        std::string name = group(rp, lp, pats[i].file);
        // Relative names are taken from the directory of the list's own file.
        if (!name.empty() && name[0] != '/' && bp->hasFile()) name = directoryOfName(ed, bp->fileName) + name;
        target = canonicalFileName(ed, name);
      } else if (pats[i].buffer) {
        target = "*" + group(rp, lp, pats[i].buffer) + "*";
      }
      if (!target.empty()) {
        setUserVariable(ed, bufferList(*bp), "next-file", target);
      } else {
        const std::string* v = findUserVariable(*bufferList(*bp).head, "next-file");
        if (!v || v->empty()) return mlWrite(ed, ML_ERROR, "[No File name]");
        target = *v;
      }
      std::string lineText = group(rp, lp, pats[i].line);
      Window* tw = otherWindow(ed);
      if (!tw) return 0;
      Buffer* dest;
      if (target.size() > 1 && target.front() == '*' && target.back() == '*') {
        dest = findBuffer(ed, target, 0);
        if (!dest) return mlWrite(ed, ML_ERROR, "[Buffer \"%s\" no longer exists]", target.c_str());
      } else {
        // A new stamp lets lastFoundBuffer tell what this findFiles call found from earlier finds.
        ++ed.historyCounter;
        if (findFiles(ed, target, 1, FileLoad{}) <= 0 || !(dest = lastFoundBuffer(ed))) return 0;
      }
      make_current(ed, *tw);
      if (showBuffer(ed, *tw, *dest) <= 0 && tw->buffer != dest) return 0;
      if (!pats[i].line) return mlWrite(ed, ML_ERROR, "[No Line number]");
      int32_t at = macroInt(lineText);
      mlWrite(ed, 0, "File %s, line %d", (dest->hasFile() ? dest->fileName : dest->name).c_str(), at);
      // Lists count lines from 1 and the call from 0: 12 becomes 11, and 0 or less goes to the
      // first line.
      gotoLineNumber(*tw, at > 0 ? at - 1 : 0);
      tw->updateFlags |= UPD_MOVE;
      return 1;
    }
  }
  return mlWrite(ed, ML_ERROR | ML_NOTMACRO, "[No more lines found]");
}

}  // namespace cmd
}  // namespace jo
