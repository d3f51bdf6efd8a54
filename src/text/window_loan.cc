// Lending the current window to another buffer.
#include "text/window_loan.hh"

#include "core/buffer.hh"
#include "core/editor.hh"
#include "core/frame.hh"
#include "text/buffer_list.hh"

namespace jo {

WindowLoan::WindowLoan(Editor& ed, Buffer& bp) : ed_(ed), bp_(bp) {
  Window* wp = ed.curWindow();
  if (!wp || wp->buffer == &bp) return;
  wp_ = wp;
  old_ = wp->buffer;
  fp_ = ed.curFrame;
  top_ = wp->topLineNo;
  dot_ = wp->dot();
  mark_ = wp->mark();
  oldChanges_ = old_->changes.sequence();
  // With no window left on it, the buffer's saved positions follow its edits.
  if (--old_->windowCount == 0) savePositions(*old_, *wp);
  attachWindow(ed, *wp, bp);
  fp_->curBuffer = &bp;
}

WindowLoan::~WindowLoan() {
  if (!wp_) return;
  // A hook may have deleted either buffer or shown another in the window.
  if (bufferExists(ed_, &bp_) && wp_->buffer == &bp_) {
    if (--bp_.windowCount == 0) savePositions(bp_, *wp_);
    if (bufferExists(ed_, old_)) {
      attachWindow(ed_, *wp_, *old_);
      // Kept positions are sound only while nothing changed the text.
      if (old_->changes.sequence() == oldChanges_) {
        wp_->topLineNo = top_;
        wp_->setDot(dot_.line, dot_.lineNo, dot_.offset);
        wp_->setMark(mark_.line, mark_.lineNo, mark_.offset);
      }
      fp_->curBuffer = old_;
    }
  }
  wp_->updateFlags |= UPD_ALL;
}

}  // namespace jo
