// Checking that every stored line number matches its line pointer.
#include "text/position_check.hh"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "text/text_surgery.hh"

namespace jo {
namespace {

struct Stored {
  const Line* line;
  int32_t lineNo;
  uint16_t offset;
  const char* what;
  bool found = false;
};

}  // namespace

std::string checkPositions(Editor& ed, const Buffer& bp) {
  // The buffer's own check comes first, since the walk below follows the ring's links until it
  // meets the head.
  std::string err = bp.checkInvariants();
  if (!err.empty()) return err;
  std::vector<Stored> all;
  std::string topErr;
  forBufferWindows(ed, &bp, [&](const Window& w) {
    all.push_back({w.dotLine, w.dotLineNo, w.dotOffset, "dot"});
    if (w.markLine) all.push_back({w.markLine, w.markLineNo, w.markOffset, "mark"});
    // A window scrolled past the end may have its top below the last line.
    if (w.topLineNo < 0) topErr = "a top line number below zero";
  });
  if (!topErr.empty()) return topErr;
  if (all.empty()) return {};
  int32_t no = 0;
  const Line* lp = bp.head->next;
  for (;; lp = lp->next, ++no) {
    // The head line is compared too before the loop ends, numbered one past the last line: with
    // three lines, a dot on it must say 3. An offset equal to the length passes, as a position may
    // stand at a line's end.
    for (Stored& s : all) {
      if (s.line != lp) continue;
      s.found = true;
      if (s.lineNo != no) return std::string("a window's ") + s.what + " line number is not its line's";
      if (s.offset > lp->length) return std::string("a window's ") + s.what + " offset outside its line";
    }
    if (lp == bp.head) break;
  }
  // A stored pointer is only compared with ring lines, not followed, so one left pointing at a
  // removed line is reported without being read.
  for (const Stored& s : all)
    if (!s.found) return std::string("a window's ") + s.what + " line not in the ring";
  return {};
}

// With NDEBUG defined the body is empty, so callers can leave the call in at the end of each edit.
void verifyText([[maybe_unused]] Editor& ed, [[maybe_unused]] const Buffer& bp, [[maybe_unused]] const char* where) {
#ifndef NDEBUG
  std::string err = checkPositions(ed, bp);
  if (!err.empty()) {
    std::fprintf(stderr, "jo: %s left the buffer broken: %s\n", where, err.c_str());
    std::abort();
  }
#endif
}

}  // namespace jo
