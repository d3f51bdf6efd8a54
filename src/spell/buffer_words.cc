// Finding and reading words in the buffer, and showing one as the region.
#include "spell/buffer_words.hh"

#include "core/char_tables.hh"
#include "core/editor.hh"
#include "core/line.hh"
#include "core/window.hh"
#include "search/search_state.hh"

namespace jo {
namespace {

// Back from p over a word: letters and digits, and punctuation that follows
// one of them.
int backOverWord(Editor& ed, const Line* lp, int p) {
  while (p > 0) {
    unsigned char c = lp->uat(p - 1);
    if (isAlnum(ed, c) || (isPunct(ed, c) && p >= 2 && isAlnum(ed, lp->uat(p - 2))))
      --p;
    else
      break;
  }
  return p;
}

}  // namespace

bool isAlnum(Editor& ed, unsigned char c) {
  const CharTables& tb = ed.search.tables;
  return tb.isLetter(c) || (c >= '0' && c <= '9');
}

bool isPunct(Editor& ed, unsigned char c) { return ed.search.tables.wordClass[c] & WCLASS_SPELL; }

void readWordAt(Editor& ed, Line* lp, int32_t lineNo, int start, BufferWord& w) {
  const int len = lp->length;
  int e = start;
  if (e < len && lp->at(e) == '.') ++e;
  while (e < len) {
    unsigned char c = lp->uat(e);
    if (isAlnum(ed, c) || (isPunct(ed, c) && e > start && isAlnum(ed, lp->uat(e - 1))))
      ++e;
    else
      break;
  }
  w.line = lp;
  w.lineNo = lineNo;
  w.start = start;
  w.end = e;
  w.text.assign(lp->text() + start, static_cast<size_t>(e - start));
  w.hasLetter = false;
  for (unsigned char c : w.text)
    if (ed.search.tables.isLetter(c)) w.hasLetter = true;
}

bool wordAtPoint(Editor& ed, BufferWord& w) {
  Window& wp = *ed.curWindow();
  Line* lp = wp.dotLine;
  int p = wp.dotOffset;
  if (p >= lp->length) p = lp->length - 1;
  while (p >= 0 && !isAlnum(ed, lp->uat(p)) && !isPunct(ed, lp->uat(p))) --p;
  if (p < 0) return false;
  p = backOverWord(ed, lp, p);
  // A leading full stop belongs to the word; other leading punctuation not.
  if (p > 0 && lp->at(p - 1) == '.' && isAlnum(ed, lp->uat(p))) --p;
  if (isPunct(ed, lp->uat(p)) && lp->at(p) != '.') ++p;
  readWordAt(ed, lp, wp.dotLineNo, p, w);
  return true;
}

int wordStartAtDot(Editor& ed) {
  Window& wp = *ed.curWindow();
  const Line* lp = wp.dotLine;
  int p = wp.dotOffset;
  // A dot just after a word is past it: a scan that stopped there goes on.
  if (p < lp->length && p > 0 && (isAlnum(ed, lp->uat(p)) || isPunct(ed, lp->uat(p))) && isAlnum(ed, lp->uat(p - 1)))
    return backOverWord(ed, lp, p);
  return p;
}

void showWordRegion(Editor& ed, const BufferWord& w) {
  RegionDisplay& rd = ed.exec.region;
  rd.buffer = ed.curBuffer();
  rd.dotLineNo = rd.markLineNo = w.lineNo;
  rd.dotOffset = static_cast<uint16_t>(w.start);
  rd.markOffset = static_cast<uint16_t>(w.end);
  rd.state = REGION_SHOWN | REGION_DEFINED | REGION_MOVED;
  forEachWindow(ed, [&](Window& win) {
    if (win.buffer == rd.buffer) win.updateFlags |= UPD_REGION;
  });
}

}  // namespace jo
