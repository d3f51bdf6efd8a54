// Abbreviations: the word before the dot replaced by an expansion from the
// buffer's or the global abbreviation file, played as typed keys.
#include <fstream>

#include "core/char_tables.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "display/message_line.hh"
#include "file/file_names.hh"
#include "input/prompt.hh"
#include "core/argument_source.hh"
#include "macro/kbd_macro.hh"
#include "macro/tokenizer.hh"
#include "text/line_edit.hh"
#include "edit/edit_state.hh"

namespace jo {
namespace {

constexpr const char* kExtension = ".jaf";

// The record for a file name, shared by everyone who names it.
AbbrevFile* recordFor(Editor& ed, const std::string& name) {
  for (AbbrevFile& a : ed.edit.abbrevFiles)
    if (a.name == name) return &a;
  ed.edit.abbrevFiles.push_back(AbbrevFile{name, false, {}});
  return &ed.edit.abbrevFiles.back();
}

int setAbbrevFile(Editor& ed, AbbrevFile*& slot, int f, int n) {
  if (f && n == 0) {
    // Read again at the next expansion.
    if (slot) {
      slot->loaded = false;
      slot->lines.clear();
    }
    return 1;
  }
  std::string name;
  int r = fetchArgument(ed, "Abbrev file", MLI_FILE, name, 1024);
  if (r < 0) return r;
  slot = name.empty() ? nullptr : recordFor(ed, name);
  return 1;
}

// 1 when the file's lines are in, else the failure written.
int load(Editor& ed, AbbrevFile& a) {
  if (a.loaded) return 1;
  std::string path;
  std::ifstream in;
  if (findFileOnPath(ed, a.name, kExtension, FOP_AS_GIVEN | FOP_SEARCH_PATH, path)) in.open(path, std::ios::binary);
  if (!in.is_open()) return jo::mlWrite(ed, ML_ERROR, "[Failed to abbrev file %s]", a.name.c_str());
  a.lines.clear();
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    a.lines.push_back(std::move(line));
  }
  if (in.bad()) return jo::mlWrite(ed, ML_ERROR, "[Failed to abbrev file %s]", a.name.c_str());
  a.loaded = true;
  return 1;
}

// The expansion's line for word: 1 found, 0 none, -1 when the file failed.
int lookup(Editor& ed, AbbrevFile* a, const std::string& word, std::string& line) {
  if (!a) return 0;
  if (int r = load(ed, *a); r <= 0) return -1;
  for (const std::string& l : a->lines)
    if (l.size() > word.size() && l.compare(0, word.size(), word) == 0 && l[word.size()] == ' ') {
      line = l.substr(word.size() + 1);
      return 1;
    }
  return 0;
}

int noExpansion(Editor& ed) { return jo::mlWrite(ed, ML_ERROR | ML_NOTMACRO, "[No abbrev expansion defined]"); }

}  // namespace

int cmd::bufferAbbrevFile(Editor& ed, int f, int n) { return setAbbrevFile(ed, ed.curBuffer()->abbrevFile, f, n); }

int cmd::globalAbbrevFile(Editor& ed, int f, int n) { return setAbbrevFile(ed, ed.edit.globalAbbrev, f, n); }

int cmd::expandAbbrev(Editor& ed, int, int) {
  if (mustBeEditable(ed) <= 0) return 0;
  Window& w = *ed.curWindow();
  AbbrevFile* own = w.buffer->abbrevFile;
  AbbrevFile* global = ed.edit.globalAbbrev;
  if ((!own && !global) || w.dotOffset == 0) return noExpansion(ed);
  const Line* lp = w.dotLine;
  int start = w.dotOffset;
  while (start > 0 && isWordChar(ed, static_cast<unsigned char>(lp->at(start - 1)))) --start;
  if (start == w.dotOffset) return noExpansion(ed);
  std::string word(lp->text() + start, static_cast<size_t>(w.dotOffset - start));
  std::string rest;
  int r = lookup(ed, own, word, rest);
  if (r == 0) r = lookup(ed, global, word, rest);
  if (r < 0) return 0;
  if (r == 0) return noExpansion(ed);
  // A quoted expansion has its escapes; any other text is played as it stands.
  size_t pos = 0;
  std::string keys = rest;
  if (!rest.empty() && rest[0] == '"') keys = nextToken(rest, pos).substr(1);
  w.dotOffset = static_cast<uint16_t>(start);
  if (deleteText(ed, static_cast<int>(word.size()), DEL_UNDO) <= 0) return 0;
  return playString(ed, keys, 1);
}

}  // namespace jo
