// Child output into buffers, at the end of the buffer only: positions before
// the end keep their numbers, positions at the end move with it.
#include "process/buffer_output.hh"

#include <algorithm>
#include <string>
#include <vector>

#include "core/editor.hh"
#include "file/file_io.hh"
#include "text/line_run.hh"
#include "text/splice.hh"
#include "text/undo.hh"

namespace jo {

void emptyBufferLines(Editor& ed, Buffer& bp) {
  setBufferText(ed, bp, "");
  freeUndo(ed, bp);
}

void appendBufferLines(Editor& ed, Buffer& bp, std::string_view text) {
  // "a\nb" and "a\nb\n" are two lines, "" one empty line.
  std::string lines(text);
  if (lines.empty() || lines.back() != '\n') lines += '\n';
  LineRun run;
  run.appendText(lines);
  spliceIn(ed, bp, bp.head, bp.lineCount, run, 0);
}

int appendFileLines(Editor& ed, Buffer& bp, const std::string& path, int32_t* count) {
  int32_t n = 0;
  int r = readFileLines(ed, path, RF_QUIET, &bp, bp.head, bp.lineCount, 0, 0, &n);
  if (count) *count = n;
  return r;
}

void setLastLine(Editor& ed, Buffer& bp, std::string_view text) {
  Line* last = bp.head->prev;
  if (last == bp.head) {
    appendBufferLines(ed, bp, text);
    return;
  }
  // The windows working on the line keep their place on its new text.
  struct Place {
    Window* w;
    bool dot, mark;
    int dotOffset, markOffset;
  };
  std::vector<Place> places;
  forEachWindow(ed, [&](Window& w) {
    if (w.buffer != &bp) return;
    places.push_back({&w, w.dotLine == last, w.markLine == last, w.dotOffset, w.markOffset});
  });
  const int32_t lastNo = bp.lineCount - 1;
  LineRun gone;
  spliceOut(ed, bp, last, lastNo, 1, gone, 0);
  LineRun run;
  std::string line(text);
  line += '\n';
  run.appendText(line);
  spliceIn(ed, bp, bp.head, lastNo, run, 0);
  Line* made = bp.head->prev;
  for (const Place& p : places) {
    if (p.dot) p.w->setDot(made, lastNo, static_cast<uint16_t>(std::min<int>(p.dotOffset, made->length)));
    if (p.mark) p.w->setMark(made, lastNo, static_cast<uint16_t>(std::min<int>(p.markOffset, made->length)));
  }
}

}  // namespace jo
