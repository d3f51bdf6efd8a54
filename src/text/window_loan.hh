// Showing a buffer in the current window for the length of a hook or a
// check, then putting the window back on its own buffer where it was.
#pragma once

#include <cstdint>

#include "core/window.hh"

namespace jo {

struct Editor;
struct Buffer;
struct Frame;

class WindowLoan {
 public:
  // Nothing happens when there is no window or it shows bp already.
  WindowLoan(Editor& ed, Buffer& bp);
  ~WindowLoan();
  WindowLoan(const WindowLoan&) = delete;
  WindowLoan& operator=(const WindowLoan&) = delete;

 private:
  Editor& ed_;
  Buffer& bp_;
  Window* wp_ = nullptr;
  Buffer* old_ = nullptr;
  Frame* fp_ = nullptr;
  int32_t top_ = 0;
  Position dot_, mark_;
  uint64_t oldChanges_ = 0;
};

}  // namespace jo
