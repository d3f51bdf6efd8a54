// A buffer shown in two windows of two frames, with alpha marks, written
// and read back as text with markers:
//   {|} {m}    the current window's dot and mark
//   {2|} {2m}  the second window's dot and mark
//   {a} ...    the alpha mark of that letter
// At one position the markers come in the order: anchors (newest first),
// {2m}, {2|}, {m}, {|}.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/editor.hh"
#include "support/editor_driver.hh"
#include "text/buffer_list.hh"
#include "text/line_edit.hh"

namespace jo::test {

class TextFixture {
 public:
  TextFixture();
  // Replaces the buffer's text and places every marker.
  void set(std::string_view marked);
  std::string marked() const;
  // Empty when the buffer and every window on it are consistent.
  std::string check() const;

  Editor& ed() { return d_.ed(); }
  EditorDriver& driver() { return d_; }
  Buffer& buffer() { return *d_.ed().curBuffer(); }
  Window& cur() { return *d_.ed().curWindow(); }
  Window& second() { return *second_; }

 private:
  mutable EditorDriver d_;
  Window* second_ = nullptr;
  bool secondDotShown_ = false;  // only a placed {2|} is written back
};

// Definitions.
namespace fixture_detail {

struct Spot {
  int line = -1;
  int offset = 0;
};

inline Line* fixtureLine(Buffer& bp, int no) { return lineAtNumber(bp, no); }

}  // namespace fixture_detail
using namespace fixture_detail;

inline TextFixture::TextFixture() {
  if (!d_.start()) throw std::runtime_error("start-up failed");
  auto* fp = new Frame;
  fp->id = ++ed().frameIdCounter;
  auto* wp = new Window;
  wp->id = ++ed().windowIdCounter;
  wp->depth = 10;
  wp->width = 80;
  fp->windows = fp->curWindow = wp;
  fp->curBuffer = ed().curBuffer();
  attachWindow(ed(), *wp, *ed().curBuffer());
  fp->next = ed().frames->next;
  ed().frames->next = fp;
  second_ = wp;
}

inline void TextFixture::set(std::string_view marked) {
  std::string plain;
  std::map<std::string, Spot> spots;
  std::vector<std::string> anchorOrder;
  int line = 0, off = 0;
  for (size_t i = 0; i < marked.size();) {
    if (marked[i] == '{') {
      size_t end = marked.find('}', i);
      std::string tag(marked.substr(i + 1, end - i - 1));
      spots[tag] = {line, off};
      if (tag.size() == 1 && tag != "|" && tag != "m") anchorOrder.push_back(tag);
      i = end + 1;
      continue;
    }
    char c = marked[i++];
    plain += c;
    if (c == '\n') {
      ++line;
      off = 0;
    } else {
      ++off;
    }
  }
  Buffer& bp = buffer();
  while (bp.anchors) removeAnchor(bp, bp.anchors->id);
  d_.setText(plain);
  auto place = [&](const std::string& tag, auto&& put) {
    auto it = spots.find(tag);
    if (it != spots.end()) put(fixtureLine(bp, it->second.line), it->second.line, it->second.offset);
  };
  Window& w1 = cur();
  Window& w2 = second();
  w1.markLine = w2.markLine = nullptr;
  w1.setDot(bp.firstLine(), 0, 0);
  w2.setDot(bp.firstLine(), 0, 0);
  w1.topLineNo = w2.topLineNo = 0;
  place("|", [&](Line* lp, int no, int o) { w1.setDot(lp, no, o); });
  place("m", [&](Line* lp, int no, int o) { w1.setMark(lp, no, o); });
  secondDotShown_ = spots.count("2|") > 0;
  place("2|", [&](Line* lp, int no, int o) { w2.setDot(lp, no, o); });
  place("2m", [&](Line* lp, int no, int o) { w2.setMark(lp, no, o); });
  // The list is newest first, so the first written is set last.
  for (auto it = anchorOrder.rbegin(); it != anchorOrder.rend(); ++it)
    place(*it, [&](Line* lp, int, int o) { setAnchor(ed(), bp, static_cast<unsigned char>((*it)[0]), lp, o, true); });
}

inline std::string TextFixture::marked() const {
  const Editor& e = d_.ed();
  const Buffer& bp = *e.curBuffer();
  const Window& w1 = *e.curWindow();
  const Window& w2 = *second_;
  auto tags = [&](const Line* lp, int i) {
    std::string s;
    for (const Anchor* a = bp.anchors; a; a = a->next)
      if (a->line == lp && static_cast<int>(a->offset) == i) s += "{" + std::string(1, static_cast<char>(a->id)) + "}";
    if (w2.markLine == lp && w2.markOffset == i) s += "{2m}";
    if (secondDotShown_ && w2.dotLine == lp && w2.dotOffset == i) s += "{2|}";
    if (w1.markLine == lp && w1.markOffset == i) s += "{m}";
    if (w1.dotLine == lp && w1.dotOffset == i) s += "{|}";
    return s;
  };
  std::string out;
  for (const Line* lp = bp.firstLine(); lp != bp.head; lp = lp->next) {
    if (lp != bp.firstLine()) out += '\n';
    for (int i = 0; i <= lp->length; ++i) {
      out += tags(lp, i);
      if (i < lp->length) out += lp->at(i);
    }
  }
  std::string atEnd = tags(bp.head, 0);
  if (!atEnd.empty() && bp.lineCount > 0) out += '\n';
  return out + atEnd;
}

inline std::string TextFixture::check() const {
  const Editor& e = d_.ed();
  const Buffer& bp = *e.curBuffer();
  std::string err = bp.checkInvariants();
  if (!err.empty()) return err;
  for (const Window* w : {e.curWindow(), second_}) {
    if (lineAtNumber(bp, w->dotLineNo) != w->dotLine) return "dot line number wrong";
    if (w->dotOffset > w->dotLine->length) return "dot offset outside its line";
    if (w->markLine) {
      if (lineAtNumber(bp, w->markLineNo) != w->markLine) return "mark line number wrong";
      if (w->markOffset > w->markLine->length) return "mark offset outside its line";
    }
  }
  // A line's anchor bits say exactly which kinds point at it.
  for (const Line* lp = bp.head->next;; lp = lp->next) {
    uint16_t want = 0;
    for (const Anchor* a = bp.anchors; a; a = a->next)
      if (a->line == lp) want |= anchorLineFlag(a->id);
    if ((lp->flags & LINE_ANCHORS) != want) return "anchor bits of a line wrong";
    if (lp == bp.head) break;
  }
  return {};
}

}  // namespace jo::test
