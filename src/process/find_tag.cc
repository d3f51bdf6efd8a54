// find-tag: the definition of a name through a tags file found in the
// buffer's directory or above it, as the user variables configure it.
#include <fstream>
#include <sstream>

#include "core/char_tables.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "display/message_line.hh"
#include "display/windows.hh"
#include "file/file_names.hh"
#include "file/file_read.hh"
#include "input/prompt.hh"
#include "core/argument_source.hh"
#include "macro/variables.hh"
#include "process/child_run.hh"
#include "process/process_state.hh"
#include "process/tag_file.hh"
#include "search/buffer_search.hh"
#include "search/regex_pattern.hh"
#include "text/buffer_list.hh"

namespace jo {
namespace {

// Looks a name up in a tags file and puts the dot on its definition. findTag takes the name from
// wordAtDot or a prompt, climbs from commandDirectory with parentOf while the options allow it,
// and hands the parsed line to goToDefinition, which opens the file and searches for the line's
// pattern. With n & 4 it instead steps to the following tags line, starting from the lastTag an
// earlier search left in the process state.
bool readWhole(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

const std::string* globalVar(Editor& ed, std::string_view name) { return findUserVariable(*globalList(ed).head, name); }

// The word at the dot, or empty.
std::string wordAtDot(Editor& ed) {
  Window* w = ed.curWindow();
  Line* lp = w->dotLine;
  if (lp == w->buffer->head) return {};
  int a = w->dotOffset, b = w->dotOffset;
  if (b >= lp->length || !isWordChar(ed, lp->uat(b))) return {};
  while (a > 0 && isWordChar(ed, lp->uat(a - 1))) --a;
  while (b < lp->length && isWordChar(ed, lp->uat(b)) && b - a < 1022) ++b;
  return std::string(lp->text() + a, b - a);
}

std::string parentOf(const std::string& dir) {
  if (dir.size() <= 1) return {};
  // The search starts before a trailing slash: /usr/src/ gives /usr/, then /, then an empty
  // string, which ends findTag's climb.
  size_t slash = dir.rfind('/', dir.size() - 2);
  return slash == std::string::npos ? std::string() : dir.substr(0, slash + 1);
}

int goToDefinition(Editor& ed, const std::string& tagFile, const TagLine& t, int n) {
  std::string name = t.file;
  // A relative name in the tags file counts from that file's directory, not from the current
  // buffer's.
  if (name.empty() || name[0] != '/') name = directoryOfName(ed, tagFile) + name;
  name = canonicalFileName(ed, name);
  Window* w = ed.curWindow();
  if (n & 1) {
    w = w->next ? w->next : (ed.curFrame->windows != w ? ed.curFrame->windows : splitVertically(ed, 0, 1));
    if (!w) return 0;
  }
  ++ed.historyCounter;
  Buffer* bp;
  if (findFiles(ed, name, 1, FileLoad{}) <= 0 || !(bp = lastFoundBuffer(ed))) return 0;
  make_current(ed, *w);
  if (showBuffer(ed, *w, *bp) <= 0 && w->buffer != bp) return 0;
  bool backward = false;
  std::string regex = tagSearchRegex(t.search, &backward);
  RegexEnv env = searchEnv(ed);
  RegexPattern rp;
  if (compilePattern(rp, regex, false, env) != 0) return mlWrite(ed, ML_ERROR, "[Can't find %s]", t.search.c_str());
  SearchSpec spec;
  spec.regex = &rp;
  spec.backward = backward;
  // Backward starts at the head, one past the last line, so that the last line is searched too.
  Position from = backward ? Position{bp->head, bp->lineCount, 0} : Position{bp->firstLine(), 0, 0};
  MatchSpan m;
  if (findMatch(ed, spec, from, 0, m) != 1) return mlWrite(ed, ML_ERROR, "[Can't find %s]", t.search.c_str());
  w->setDot(m.start.line, m.start.lineNo, m.start.offset);
  w->updateFlags |= UPD_MOVE;
  return 1;
}

}  // namespace

namespace cmd {

int findTag(Editor& ed, int, int n) {
  const std::string* tagName = globalVar(ed, "tag-file");
  const std::string* tmpl = globalVar(ed, "tag-template");
  if (!tagName || !tmpl) return mlWrite(ed, ML_ERROR, "[tags not setup]");
  const std::string* optp = globalVar(ed, "tag-option");
  std::string opts = optp ? *optp : "";
  // Without r or c a missing tags file ends the search. With r the climb passes missing files, but
  // the first file found decides; c also passes files that lack the tag.
  bool up = opts.find('r') != std::string::npos, cont = opts.find('c') != std::string::npos;
  bool multi = opts.find('m') != std::string::npos;
  LastTag& last = processState(ed).lastTag;
  std::string text;
  TagLine t;
  if (n & 4) {
    if (last.tagFile.empty()) return mlWrite(ed, ML_ERROR, "[No last tag]");
    TagLine was;
    if (!readWhole(last.tagFile, text) || last.offset >= text.size() ||
        !readTagLine(*tmpl, tagFileLine(text, last.offset), was))
      return mlWrite(ed, ML_ERROR, "[Failed to reload tag]");
    // A 30-byte line at offset 100 puts the next at 131, the extra byte being the newline.
    size_t next = last.offset + tagFileLine(text, last.offset).size() + 1;
    // Lines for one name must be adjacent, since the first different name ends the run.
    if (next >= text.size() || !readTagLine(*tmpl, tagFileLine(text, next), t) || t.name != was.name)
      return mlWrite(ed, ML_ERROR, "[No more \"%s\" tags]", was.name.c_str());
    // Stored before the jump, so a definition that cannot be shown is still stepped over next
    // time.
    last.offset = next;
    return goToDefinition(ed, last.tagFile, t, n);
  }
  std::string tag = (n & 2) ? std::string() : wordAtDot(ed);
  if (tag.empty()) {
    int r = fetchArgument(ed, "Enter Tag", MLI_NO_SPACE, tag, 1023);
    if (r <= 0) return -1;
  }
  std::string dir = commandDirectory(ed);
  while (!dir.empty()) {
    std::string file = dir + *tagName;
    if (!readWhole(file, text)) {
      if (!up && !cont) return mlWrite(ed, ML_ERROR, "[no tag file : %s]", file.c_str());
    } else {
      size_t at = findTagLine(text, *tmpl, tag, multi);
      if (at != std::string::npos) {
        readTagLine(*tmpl, tagFileLine(text, at), t);
        // Only with m is the place kept for a later n & 4; otherwise an older one stays.
        if (multi) last = {file, at};
        return goToDefinition(ed, file, t, n);
      }
      if (!cont) return mlWrite(ed, ML_ERROR, "[Can't find tag [%s] in tag file : %s]", tag.c_str(), file.c_str());
    }
    dir = parentOf(dir);
  }
  // Only a search that runs out of directories gets here and forgets the last tag; the earlier
  // error returns keep it.
  last = {};
  return mlWrite(ed, ML_ERROR, "[Failed to find tag : %s]", tag.c_str());
}

}  // namespace cmd
}  // namespace jo
