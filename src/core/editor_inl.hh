// Inline walks over the editor's records.
#pragma once

namespace jo {

template <typename Fn>
void forEachWindow(Editor& ed, Fn&& fn) {
  for (Frame* fp = ed.frames; fp; fp = fp->next)
    for (Window* wp = fp->windows; wp; wp = wp->next) fn(*wp);
}

}  // namespace jo
