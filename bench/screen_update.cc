// Screen update cost on long buffers: page-down over a 200x60 screen, and a
// one-line cursor move, on the in-memory terminal. Reports CPU time per
// update and the cells written to the terminal per step.
#include "display/screen_update.hh"

#include <benchmark/benchmark.h>

#include <string>

#include "core/loop.hh"
#include "core/text_encoding.hh"
#include "support/editor_driver.hh"
#include "text/line_edit.hh"

namespace {

struct LongBuffer {
  jo::test::EditorDriver d{60, 200};
  // utf8: lines of Latin, CJK and ASCII words in UTF-8 of about width bytes.
  LongBuffer(int lines, int width, bool utf8 = false) {
    d.start();
    jo::Editor& ed = d.ed();
    jo::Buffer* bp = ed.curBuffer();
    bp->freeLines();
    bp->lineCount = 0;
    std::string text(width, 'x');
    if (utf8) {
      text.clear();
      while (static_cast<int>(text.size()) < width)
        text += "na\xc3\xafve \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e caf\xc3\xa9 ";
      bp->encoding = jo::TextEncoding::Utf8;
    }
    for (int i = 0; i < lines; ++i) {
      std::string n = std::to_string(i + 1);
      text.replace(0, n.size(), n);
      bp->lineCount += jo::addLinesBefore(bp->head, text);
    }
    jo::Window* wp = ed.curWindow();
    wp->setDot(bp->firstLine(), 0, 0);
    wp->topLineNo = 0;
    wp->updateFlags |= jo::UPD_ALL;
    jo::update_screen(ed, true);
  }
  int run(const char* name, int f, int n) {
    return jo::executeCommand(d.ed(), d.ed().commands.find(name), f, n);
  }
};

void PageDown(benchmark::State& state) {
  LongBuffer b(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
  int64_t cells = 0, pages = 0;
  for (auto _ : state) {
    if (b.run("scroll-down", 0, 1) <= 0) {
      // At the end: start again from the top, untimed.
      state.PauseTiming();
      jo::Window* wp = b.d.ed().curWindow();
      wp->topLineNo = 0;
      wp->setDot(b.d.ed().curBuffer()->firstLine(), 0, 0);
      wp->updateFlags |= jo::UPD_ALL;
      jo::update_screen(b.d.ed(), true);
      state.ResumeTiming();
      continue;
    }
    int before = b.d.term().cellsWritten();
    jo::update_screen(b.d.ed(), true);
    cells += b.d.term().cellsWritten() - before;
    ++pages;
  }
  state.counters["cells_per_page"] = benchmark::Counter(static_cast<double>(cells) / std::max<int64_t>(pages, 1));
}
// Lines of 150 and of 20,000 characters; the last number 1: UTF-8 text.
BENCHMARK(PageDown)
    ->Args({100000, 150, 0})
    ->Args({500000, 150, 0})
    ->Args({1000000, 150, 0})
    ->Args({2000, 20000, 0})
    ->Args({1000000, 150, 1})
    ->Args({2000, 20000, 1})
    ->Unit(benchmark::kMicrosecond);

void LineMove(benchmark::State& state) {
  LongBuffer b(static_cast<int>(state.range(0)), 150);
  jo::Window* wp = b.d.ed().curWindow();
  int before = b.d.term().cellsWritten();
  int64_t steps = 0;
  int dir = 1;
  for (auto _ : state) {
    if (wp->dotLineNo + dir < 0 || wp->dotLineNo + dir > 30) dir = -dir;
    wp->setDot(dir > 0 ? wp->dotLine->next : wp->dotLine->prev, wp->dotLineNo + dir, 0);
    wp->updateFlags |= jo::UPD_MOVE;
    jo::update_screen(b.d.ed(), true);
    ++steps;
  }
  state.counters["cells_per_move"] =
      benchmark::Counter(static_cast<double>(b.d.term().cellsWritten() - before) / std::max<int64_t>(steps, 1));
}
BENCHMARK(LineMove)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
