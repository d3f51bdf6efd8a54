// Characters replaced in place.
#include "text/overwrite_chars.hh"

#include "text/text_surgery.hh"
#include "text/undo.hh"

namespace jo {

int overwriteChars(Editor& ed, Window& w, int offset, std::string_view bytes, uint32_t updateFlags) {
  Buffer& bp = *w.buffer;
  Line* lp = w.dotLine;
  // The sum is taken in 64 bits so a huge size cannot wrap. Ending exactly at the line's end is
  // allowed: with length 5 and offset 3, two bytes fit and three are refused before anything
  // changes.
  if (lp == bp.head || offset < 0 || offset + static_cast<int64_t>(bytes.size()) > lp->length) return 0;
  if (bytes.empty()) return 1;
  for (size_t i = 0; i < bytes.size(); ++i) {
    int at = offset + static_cast<int>(i);
    // The record is given only a position, so it must be made while the old character is still
    // there.
    undoReplacedChar(ed, w, at);
    lp->text()[at] = bytes[i];
  }
  lp->flags |= LINE_CHANGED;
  forBufferWindows(ed, &bp, [&](Window& v) { v.updateFlags |= updateFlags; });
  logChange(bp, w.dotLineNo, w.dotLineNo, 0);
  verifyText(ed, bp, "overwriteChars");
  return 1;
}

int stampChars(Editor& ed, Buffer& bp, Line* lp, int32_t no, int offset, std::string_view bytes) {
  if (lp == bp.head || offset < 0 || offset + static_cast<int64_t>(bytes.size()) > lp->length) return 0;
  // Empty bytes write nothing here, yet the line is still marked changed and logged.
  for (size_t i = 0; i < bytes.size(); ++i) lp->text()[offset + static_cast<int>(i)] = bytes[i];
  lp->flags |= LINE_CHANGED;
  forBufferWindows(ed, &bp, [&](Window& v) { v.updateFlags |= UPD_ALL; });
  logChange(bp, no, no, 0);
  verifyText(ed, bp, "stampChars");
  return 1;
}

}  // namespace jo
